/*
 * Holds the motorbike bodies as plain data: side outlines, tubes, boxes and lamps, each tagged
 * with a colour role. Three functions describe a silhouette each and take the three colours that
 * vary, and a table built on first use calls them once per bike. BodyDesign looks a bike up by
 * number, and ColorOf turns a part's role into its colour. Outlines and tube ends are (z, y)
 * pairs, while blocks and lamps use (x, y, z), with z forward and y up from the ground.
 */
#include "game/content/equipment/MotorbikeBodyDesign.h"

#include <array>
#include <cmath>

namespace game {

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using Role = MotorbikeBodyDesign::Role;

// A curved band over a wheel (a mudguard), as a side outline: around `center`
// between two radii, from `fromDegrees` to `toDegrees` (0 is +z, 90 straight up).
std::vector<Vector2> Arc(Vector2 center, float inner, float outer, float fromDegrees, float toDegrees, int steps) {
    std::vector<Vector2> points;
    // Goes out along the outer edge and back along the inner one, so the points form a single
    // closed band that doesn't cross itself. It gives 2 * (steps + 1) points, ten for steps = 4.
    for (int pass = 0; pass < 2; ++pass) {
        const float radius = pass == 0 ? outer : inner;
        for (int i = 0; i <= steps; ++i) {
            // Divides by steps, which must be at least 1. For the cruiser's rear guard the first
            // point is at 60 degrees on radius 0.37: z = -0.70 + 0.185 = -0.515, y = 0.30 + 0.320
            // = 0.620.
            const float t = pass == 0 ? float(i) / steps : 1 - float(i) / steps;
            const float a = (fromDegrees + (toDegrees - fromDegrees) * t) * 3.14159265f / 180.0f;
            points.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
        }
    }
    return points;
}

// Low and wedge-shaped: a full fairing with a screen, clip-on bars, an up-swept tail.
MotorbikeBodyDesign Sport(Color main, Color accent, Color seat) {
    // The two numbers are the back and front wheel positions along z. The four part lists start
    // empty and are filled below.
    MotorbikeBodyDesign d{BodySilhouette::Sport, -0.62f, 0.66f, {}, {}, {}, {}, main, accent, seat};
    // The side picture paints shells in this order, so the stripe, seat and screen must follow the
    // main fairing or it would cover them. The fairing must also stay first because the empty-slot
    // picture traces the first shell.
    d.shells = {
        {{{0.62f, 0.66f}, {0.50f, 0.78f}, {0.30f, 0.80f}, {0.08f, 0.76f}, {-0.05f, 0.68f}, {-0.32f, 0.68f},
          {-0.55f, 0.80f}, {-0.70f, 0.82f}, {-0.66f, 0.74f}, {-0.40f, 0.58f}, {-0.10f, 0.40f}, {0.22f, 0.30f},
          {0.32f, 0.40f}, {0.40f, 0.58f}},
         0.30f, Role::Main},
        {{{0.50f, 0.70f}, {-0.40f, 0.66f}, {-0.34f, 0.60f}, {0.44f, 0.64f}}, 0.31f, Role::Accent},
        {{{-0.03f, 0.67f}, {-0.36f, 0.67f}, {-0.42f, 0.74f}, {-0.06f, 0.72f}}, 0.24f, Role::Seat},
        {{{0.52f, 0.77f}, {0.38f, 0.88f}, {0.30f, 0.86f}, {0.40f, 0.79f}}, 0.22f, Role::Glass},
    };
    // The fork's foot at z = 0.66 and the swing arm's end at -0.62 repeat the wheel positions
    // given above. Moving a wheel means changing these too, or the tubes no longer meet the axles.
    d.struts = {
        {{0.66f, 0.30f}, {0.50f, 0.80f}, 0.025f, {-0.085f, 0.085f}, Role::Metal},
        {{-0.62f, 0.30f}, {-0.12f, 0.38f}, 0.03f, {-0.085f, 0.085f}, Role::Frame},
        {{-0.05f, 0.30f}, {-0.58f, 0.50f}, 0.045f, {0.16f}, Role::Metal},
    };
    d.blocks = {
        {{0, 0.36f, 0.05f}, {0.24f, 0.22f, 0.32f}, 0, Role::Frame},
        {{0, 0.80f, 0.44f}, {0.44f, 0.03f, 0.03f}, 0, Role::Frame},
    };
    d.lamps = {{{0, 0.70f, 0.60f}, 0.05f, Role::Lamp}, {{0, 0.79f, -0.70f}, 0.03f, Role::TailLamp}};
    return d;
}

// Long and low: teardrop tank, scooped seat, raked chrome fork, V-twin, wide bars, twin pipes.
MotorbikeBodyDesign Cruiser(Color main, Color accent, Color seat) {
    MotorbikeBodyDesign d{BodySilhouette::Cruiser, -0.70f, 0.80f, {}, {}, {}, {}, main, accent, seat};
    // Both mudguards are arcs around the wheel centres, z = -0.70 and 0.80 at height 0.30, so they
    // have to move along with the wheels.
    d.shells = {
        {{{-0.06f, 0.52f}, {-0.30f, 0.52f}, {-0.30f, 0.36f}, {-0.10f, 0.34f}}, 0.22f, Role::Frame},
        {Arc({-0.70f, 0.30f}, 0.32f, 0.37f, 60, 175, 4), 0.18f, Role::Main},
        {Arc({0.80f, 0.30f}, 0.32f, 0.36f, 30, 130, 4), 0.14f, Role::Main},
        {{{0.44f, 0.70f}, {0.36f, 0.78f}, {0.16f, 0.80f}, {0.00f, 0.74f}, {-0.04f, 0.66f}, {0.20f, 0.62f}},
         0.28f, Role::Main},
        {{{0.40f, 0.73f}, {0.10f, 0.77f}, {0.02f, 0.72f}, {0.30f, 0.70f}}, 0.285f, Role::Accent},
        {{{-0.04f, 0.64f}, {-0.14f, 0.57f}, {-0.40f, 0.57f}, {-0.52f, 0.66f}, {-0.60f, 0.65f}, {-0.44f, 0.53f},
          {-0.08f, 0.52f}},
         0.30f, Role::Seat},
    };
    // Two thick tubes rise from the same foot at (0.02, 0.30), one leaning about 36 degrees
    // forward and the other about 32 back, and so form the V of the engine. They are Metal, which
    // puts them in front of the shells in the side picture.
    d.struts = {
        {{0.50f, 0.80f}, {-0.10f, 0.62f}, 0.03f, {0}, Role::Frame},
        {{0.50f, 0.78f}, {0.22f, 0.20f}, 0.03f, {0}, Role::Frame},
        {{0.22f, 0.20f}, {-0.30f, 0.26f}, 0.028f, {0}, Role::Frame},
        {{-0.70f, 0.30f}, {-0.22f, 0.30f}, 0.03f, {-0.09f, 0.09f}, Role::Frame},
        {{0.02f, 0.30f}, {0.18f, 0.52f}, 0.07f, {0}, Role::Metal},
        {{0.02f, 0.30f}, {-0.12f, 0.52f}, 0.07f, {0}, Role::Metal},
        {{0.80f, 0.30f}, {0.54f, 0.84f}, 0.028f, {-0.09f, 0.09f}, Role::Metal},
        {{0.52f, 0.84f}, {0.48f, 0.92f}, 0.02f, {-0.12f, 0.12f}, Role::Metal},
        {{0.18f, 0.20f}, {-0.86f, 0.26f}, 0.04f, {0.17f}, Role::Metal},
        {{0.10f, 0.32f}, {-0.84f, 0.36f}, 0.04f, {0.15f}, Role::Metal},
    };
    d.blocks = {
        {{0, 0.28f, 0.02f}, {0.22f, 0.14f, 0.34f}, 0, Role::Frame},
        {{0, 0.92f, 0.46f}, {0.64f, 0.03f, 0.03f}, 0, Role::Metal},
    };
    // The tail lamp sits on the rear mudguard: it is 0.35 behind the wheel centre and 0.10 above
    // it, a distance of 0.364, between the guard's radii of 0.32 and 0.37.
    d.lamps = {{{0, 0.76f, 0.62f}, 0.07f, Role::Lamp}, {{0, 0.40f, -1.05f}, 0.03f, Role::TailLamp}};
    return d;
}

// Tall and narrow: long flat seat, high front mudguard, number plate, high pipe.
MotorbikeBodyDesign DirtBike(Color main, Color accent, Color seat) {
    MotorbikeBodyDesign d{BodySilhouette::DirtBike, -0.64f, 0.72f, {}, {}, {}, {}, main, accent, seat};
    // The last shell is the front mudguard, set high above the wheel as a separate piece. It
    // reaches z = 0.98, so it can count towards the width the icon has to fit.
    d.shells = {
        {{{0.40f, 0.80f}, {0.24f, 0.86f}, {-0.02f, 0.80f}, {-0.60f, 0.82f}, {-0.72f, 0.80f}, {-0.68f, 0.74f},
          {-0.40f, 0.66f}, {-0.08f, 0.54f}, {0.18f, 0.54f}, {0.36f, 0.66f}},
         0.26f, Role::Main},
        {{{0.30f, 0.74f}, {0.10f, 0.78f}, {-0.30f, 0.74f}, {-0.24f, 0.66f}, {0.14f, 0.62f}}, 0.265f, Role::Accent},
        {{{0.00f, 0.80f}, {-0.58f, 0.82f}, {-0.60f, 0.86f}, {-0.04f, 0.85f}}, 0.20f, Role::Seat},
        {{{0.56f, 0.64f}, {0.74f, 0.66f}, {0.98f, 0.60f}, {0.96f, 0.63f}, {0.74f, 0.69f}, {0.56f, 0.67f}},
         0.12f, Role::Main},
    };
    d.struts = {
        {{0.48f, 0.84f}, {0.10f, 0.30f}, 0.025f, {0}, Role::Frame},
        {{-0.64f, 0.30f}, {-0.10f, 0.40f}, 0.03f, {-0.09f, 0.09f}, Role::Frame},
        {{0.72f, 0.30f}, {0.50f, 0.90f}, 0.032f, {-0.09f, 0.09f}, Role::Metal},
        {{0.10f, 0.42f}, {-0.62f, 0.68f}, 0.04f, {0.14f}, Role::Metal},
    };
    // The third block is the number plate. Its pitch of -20 tips the top back by about 0.03,
    // roughly in line with the raked fork, and the lamp is centred just ahead of it.
    d.blocks = {
        {{0, 0.38f, 0.06f}, {0.22f, 0.24f, 0.28f}, 0, Role::Frame},
        {{0, 0.94f, 0.46f}, {0.60f, 0.03f, 0.03f}, 0, Role::Frame},
        {{0, 0.82f, 0.56f}, {0.22f, 0.20f, 0.02f}, -20, Role::Accent},
    };
    d.lamps = {{{0, 0.80f, 0.58f}, 0.035f, Role::Lamp}};
    return d;
}

const std::array<MotorbikeBodyDesign, kMotorbikeBodyDesignCount>& Designs() {
    static const Color kBlackSeat = Color::Hex(0x1E1E22);
    // The position in this table is the bike's number, used in prefab and picture names alike, so
    // reordering entries swaps the bikes behind those names. The first three supply the
    // catalogue's icons. The table is built once and never changes, so references into it stay
    // valid until the process ends.
    static const std::array<MotorbikeBodyDesign, kMotorbikeBodyDesignCount> designs{
        Sport(Color::Hex(0xD7263D), Color::Hex(0xFF8A00), kBlackSeat),            // 天火猎鹰
        Cruiser(Color::Hex(0x5B2A86), Color::Hex(0xE05BB5), Color::Hex(0x3A2418)), // 爆裂星云
        DirtBike(Color::Hex(0xF2F4F7), Color::Hex(0x1F6FD1), kBlackSeat),          // 辉耀银河
        Sport(Color::Hex(0x2E9E44), Color::Hex(0xF4F4F4), kBlackSeat),
        Cruiser(Color::Hex(0x222226), Color::Hex(0xF2A7E6), kBlackSeat),
        DirtBike(Color::Hex(0xF28C28), Color::Hex(0x2B2B2B), kBlackSeat),
        Sport(Color::Hex(0x2A2A30), Color::Hex(0xF5C400), kBlackSeat),
    };
    return designs;
}

} // namespace

Color MotorbikeBodyDesign::ColorOf(Role role) const {
    // Only main, accent and seat differ from bike to bike; the other roles have one fixed colour
    // for all. A value outside the enum falls through to main.
    switch (role) {
    case Role::Main: return main;
    case Role::Accent: return accent;
    case Role::Seat: return seat;
    case Role::Metal: return Color::Hex(0xC8CDD2);
    case Role::Frame: return Color::Hex(0x2B2D31);
    case Role::Glass: return Color::Hex(0x27384A);
    case Role::Lamp: return Color::Hex(0xFFF3C4);
    case Role::TailLamp: return Color::Hex(0xE0202A);
    }
    return main;
}

const MotorbikeBodyDesign& BodyDesign(int identify) {
    const auto& designs = Designs();
    // Any number outside the table gives design 0, so -1 or 7 yields the first sport bike. The
    // check comes before the cast because a negative number would turn into a huge index.
    if (identify < 0 || identify >= kMotorbikeBodyDesignCount) return designs[0];
    return designs[static_cast<size_t>(identify)];
}

} // namespace game
