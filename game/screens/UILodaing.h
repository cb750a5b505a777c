// The loading cover: opaque black for half a second, then fading out over the
// next half second; then it hides its object and is ready for the next showing
// (the race screen shows it again on each restart).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RawImage.h"

namespace game {

class UILodaing : public engine::Component {
public:
    static inline float LoadingTime = 1;

    engine::Handle<engine::RawImage> RawImageLoading;
    // Opacity of the cover; above 1 it still looks fully opaque.
    float alpha = 2;

protected:
    void Update() override;
};

} // namespace game
