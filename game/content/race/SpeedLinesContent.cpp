#include "game/content/race/SpeedLinesContent.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/race/SlowMotionEffect.h"
#include "game/race/SpeedLinesSwitch.h"
#include "game/content/pictures/PictureBook.h"

namespace game {

namespace {

using namespace engine;

// One cell per quarter of the texture, in the screen's 9 : 16 shape.
constexpr int kCellW = 216;
constexpr int kCellH = 384;
constexpr int kStreaks = 44;
// Just past the near plane (0.3), so nothing in the world comes in front of it.
constexpr float kOverlayDistance = 0.35f;

float SmoothStep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

struct Streak {
    float angle;     // radians
    float halfWidth; // radians at the screen corner
    float start;     // elliptic radius where it begins (1 = the screen edge's middle)
    float strength;
};

// Streaks evenly spread with jitter; each cell draws its own set, so the lines flicker outward.
std::vector<Streak> Streaks(unsigned seed) {
    std::minstd_rand random(seed);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<Streak> out;
    for (int i = 0; i < kStreaks; ++i) {
        Streak s;
        s.angle = (i + 0.2f + 0.6f * unit(random)) * 2 * kPi / kStreaks;
        s.halfWidth = 0.012f + 0.02f * unit(random);
        s.start = 0.62f + 0.35f * unit(random);
        s.strength = 0.55f + 0.45f * unit(random);
        out.push_back(s);
    }
    return out;
}

void PaintCell(Image& image, int cellX, int cellY, unsigned seed) {
    const std::vector<Streak> streaks = Streaks(seed);
    const float hw = kCellW * 0.5f, hh = kCellH * 0.5f;
    for (int j = 0; j < kCellH; ++j)
        for (int i = 0; i < kCellW; ++i) {
            const float x = i + 0.5f - hw, y = j + 0.5f - hh;
            const float r = std::sqrt((x / hw) * (x / hw) + (y / hh) * (y / hh));
            if (r < 0.6f) continue;
            const float a = std::atan2(y, x);
            float best = 0;
            for (const Streak& s : streaks) {
                float d = std::fabs(a - (s.angle - kPi));
                d = std::min(d, 2 * kPi - d);
                // Thin where it starts, widening toward the edge.
                const float width = s.halfWidth * std::clamp((r - s.start) / 0.45f, 0.0f, 1.0f);
                if (width <= 0 || d >= width) continue;
                const float across = 1 - d / width;
                best = std::max(best, s.strength * across * SmoothStep(s.start, s.start + 0.25f, r));
            }
            if (best > 0.004f) image.BlendPixel(cellX + i, cellY + j, Color::White().WithAlpha(best));
        }
}

// The overlay's shape: the unit square (uv laid as MeshBuilder::AddQuad lays them) less
// a polygon inside the ellipse every cell leaves empty (r < 0.6 above), so the
// blended pass shades none of the screen's middle third.
std::shared_ptr<Mesh> RingMesh() {
    constexpr int kSides = 32; // a multiple of 8: rays meet the square's corners exactly
    constexpr float kHole = 0.6f;
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;
    auto vertex = [&](float u, float v) { // u, v in [-1, 1], v up
        positions.push_back({u * 0.5f, v * 0.5f, 0});
        uvs.push_back({(u + 1) * 0.5f, (1 - v) * 0.5f});
    };
    for (int i = 0; i < kSides; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / kSides;
        const float c = std::cos(a), s = std::sin(a);
        const float edge = 1 / std::max(std::fabs(c), std::fabs(s));
        vertex(kHole * c, kHole * s);
        vertex(edge * c, edge * s);
    }
    for (int i = 0; i < kSides; ++i) {
        const auto in0 = static_cast<std::uint32_t>(2 * i), out0 = in0 + 1;
        const auto in1 = static_cast<std::uint32_t>(2 * ((i + 1) % kSides)), out1 = in1 + 1;
        indices.insert(indices.end(), {in0, out0, out1, in0, out1, in1});
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "SlowMotionEffect";
    mesh->SetPositions(std::move(positions));
    mesh->SetNormals(std::vector<Vector3>(static_cast<size_t>(2 * kSides), Vector3{0, 0, -1}));
    mesh->SetUvs(std::move(uvs));
    mesh->SetIndices(std::move(indices));
    return mesh;
}

} // namespace

std::shared_ptr<Texture> SpeedLinesTexture() {
    static const bool added = [] {
        PictureBook::Add("SlowMotionEffect/SpeedLines", [] {
            Image image(2 * kCellW, 2 * kCellH);
            for (int cell = 0; cell < 4; ++cell) PaintCell(image, (cell % 2) * kCellW, (cell / 2) * kCellH, 11 + cell * 7);
            return image;
        });
        return true;
    }();
    (void)added;
    return PictureBook::Get("SlowMotionEffect/SpeedLines");
}

GameObject* AddSpeedLines(GameObject& camera) {
    static const std::shared_ptr<Mesh> mesh = RingMesh();
    auto material = Material::Create(Color::White().WithAlpha(0), false);
    material->name = "SlowMotionEffect";
    material->mainTexture = SpeedLinesTexture();
    material->mainTextureScale = {0.5f, 0.5f};
    material->transparent = true;
    material->doubleSided = true;
    material->fog = false;

    GameObject* quad = GameObject::Create("SlowMotionEffect", &camera.GetTransform());
    quad->GetTransform().SetLocalPosition({0, 0, kOverlayDistance});
    auto* renderer = quad->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->material = material;
    quad->AddComponent<SlowMotionEffect>()->m_Material = material;
    quad->SetActive(false);

    auto* lines = camera.AddComponent<SpeedLinesSwitch>();
    lines->overlay = quad;
    lines->m_Material = material;
    return quad;
}

} // namespace game
