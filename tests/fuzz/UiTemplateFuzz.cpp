// UI template JSON: any bytes parsed and built as a template with the engine's
// and the toolkit's component types, run for a frame, then destroyed.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Json.h"
#include "engine/ui/UiTemplates.h"
#include "game/toolkit/ToolkitUiTypes.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::SetUpGame();
    static engine::Runtime* runtime = [] {
        game::RegisterToolkitUiTypes();
        engine::App::SetScreenSize(1080, 1920);
        return new engine::Runtime();
    }();
    std::optional<nlohmann::ordered_json> tree = engine::ParseOrderedJson(fuzz_support::Text(data, size), "fuzz");
    if (!tree) return 0;
    engine::GameObject* root = engine::UiTemplates::Build("Fuzz", *tree);
    runtime->Frame(1.0f / 60);
    if (root) engine::Destroy(root);
    runtime->Frame(1.0f / 60);
    return 0;
}
