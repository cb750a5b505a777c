/*
 * Builds the meshes and materials of one stretch of city lying on the curved surface of a drum.
 * The constructor takes the style and the random seed from the chunk's index; Build then lays the
 * road and lamps, runs the layout of the style's district and turns the three mesh builders into
 * the result. The other methods are pieces that append to those builders, placed by distance along
 * the road, sideways offset and height. All random choices draw from one seed in turn, so adding,
 * removing or moving a draw changes everything chosen after it.
 */
#include "game/content/land/CityChunkBuilder.h"

#include <algorithm>
#include <cmath>

#include "game/content/land/DrumPlacement.h"
#include "game/content/land/FacadeTexture.h"

namespace game {

namespace {

using engine::Color;
using engine::Matrix4;
using engine::Vector2;
using engine::Vector3;

constexpr float kR = DrumPlacement::Radius;
constexpr float kHalfAngle = DrumPlacement::HalfAngle;
constexpr float kHalfLength = DrumPlacement::HalfLength;

engine::DrumSliceShape Slice(float radius, float thickness, float width, float start, float end, int segments) {
    engine::DrumSliceShape s;
    s.radius = radius;
    s.thickness = thickness;
    s.width = width;
    s.startAngle = start;
    s.endAngle = end;
    s.segments = segments;
    s.endCaps = false; // chunks abut: their end faces are never seen
    return s;
}

// Drum slices are already built at their radius and angle, so a sideways shift is all they need.
// Boxes, cylinders and other straight pieces go through DrumPlacement::At instead.
Matrix4 Across(float x) { return Matrix4::TRS({x, 0, 0}, engine::Quaternion::Identity(), Vector3::One()); }

// Factors above 1 are in use, such as 1.3 for lamp posts, so each channel is capped at 1. Alpha is
// left alone.
Color Shade(Color c, float f) { return {std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a}; }

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Bands the asphalt is cut into along the chunk, each a little nearer the next
// district's colour, so the road fades from one chunk into the next.
constexpr int kAsphaltBands = 12;

} // namespace

// The unsigned cast lets the product wrap around instead of overflowing. xorshift can never leave
// zero, so the seed must not be 0; the added 17 covers index -1, whose product is 0.
CityChunkBuilder::CityChunkBuilder(int index)
    : m_style(CityStyleOf(index)), m_seed(0x9E3779B9u * static_cast<std::uint32_t>(index + 1) + 17u), m_index(index) {}

float CityChunkBuilder::Uniform(float lo, float hi) {
    // xorshift32: the chunks look the same every run without touching the game's random source.
    m_seed ^= m_seed << 13;
    m_seed ^= m_seed >> 17;
    m_seed ^= m_seed << 5;
    // The remainder runs from 0 to 9999, so both ends can come up: 0 gives lo and 9999 gives hi.
    return lo + (hi - lo) * static_cast<float>(m_seed % 10000u) / 9999.0f;
}

// Pick(0, 3) draws from 0 to 3.999 and cuts off the fraction, giving 0, 1, 2 or 3. Without the
// 0.001 the top draw would be 4, which the min also guards against. One draw is used up even when
// lo equals hi.
int CityChunkBuilder::Pick(int lo, int hiInclusive) {
    return std::min(hiInclusive, lo + static_cast<int>(Uniform(0, static_cast<float>(hiInclusive - lo + 1) - 0.001f)));
}

// Every style needs at least four wall colours, as the index goes up to 3.
Color CityChunkBuilder::Wall() { return m_style.walls[static_cast<size_t>(Pick(0, 3))]; }

// Road and StreetLamps draw no random numbers, so the district's layout starts from the untouched
// seed.
LandMeshes CityChunkBuilder::Build() {
    Road();
    StreetLamps();
    switch (m_style.district) {
    case District::Downtown: Downtown(); break;
    case District::OldTown: OldTown(); break;
    case District::Seaside: Seaside(); break;
    case District::NeonNight: NeonNight(); break;
    case District::Park: Park(); break;
    case District::Industrial: Industrial(); break;
    }
    LandMeshes out;
    out.ground = m_ground.BuildShared();
    out.blocks = m_blocks.BuildShared();
    out.glow = m_glow.BuildShared();
    out.groundMaterial = engine::Material::Create(Color::White(), true);
    out.blocksMaterial = engine::Material::Create(Color::White(), true);
    // Just the blocks carry the facade picture. Plain-coloured parts, pitched roofs included,
    // therefore belong in m_ground.
    out.blocksMaterial->mainTexture = PaintFacade(m_style);
    out.glowMaterial = engine::Material::Create(Color::White(), false);
    return out;
}

void CityChunkBuilder::Road() {
    // The pool lays chunk i + 1 ahead of chunk i (and the last before the first):
    // each end takes the mean of the two districts' asphalt, so neighbours meet
    // in one colour, and the chunk's own colour holds at its middle.
    const Color asphalt = m_style.asphalt;
    // Chunk i's `after` and chunk i + 1's `before` mix the same two colours in the same order, so
    // they come out equal. Index 0 asks for style -1 here, so CityStyleOf has to accept numbers
    // outside the range.
    const Color before = Mix(CityStyleOf(m_index - 1).asphalt, asphalt, 0.5f);
    const Color after = Mix(asphalt, CityStyleOf(m_index + 1).asphalt, 0.5f);
    const float band = 2 * kHalfAngle / kAsphaltBands;
    for (int k = 0; k < kAsphaltBands; ++k) {
        // 0 to 1 along the chunk; the end bands carry the end colours exactly.
        const float t = static_cast<float>(k) / (kAsphaltBands - 1);
        // Two fades joined at t = 0.5. No band falls exactly there: k = 5 gives t = 5/11, which is
        // about 91% of the way from `before` to the chunk's own colour, and k = 6 mirrors it.
        const Color c = t < 0.5f ? Mix(before, asphalt, t * 2) : Mix(asphalt, after, t * 2 - 1);
        const float a = -kHalfAngle + band * static_cast<float>(k);
        m_ground.AddDrumSlice(Slice(kR, 1.5f, 2 * RoadHalf, a, a + band, 1), c, Shade(c, 0.7f));
    }
    // Edge lines and the dashed centre line, just above the asphalt.
    for (float side : {-1.0f, 1.0f})
        m_ground.AddDrumSlice(Slice(kR + 0.02f, 0.05f, 0.15f, -kHalfAngle, kHalfAngle, 6), m_style.marking,
                              m_style.marking, Across(side * (RoadHalf - 0.35f)));
    // Five dashes, 4 long with gaps of 6. Steps of 10 are exact in float, so the one at 20 is not
    // lost to rounding.
    for (float along = -20; along <= 20; along += 10)
        m_ground.AddBox({0, 0, 0}, {0.18f, 0.05f, 4.0f}, m_style.marking, DrumPlacement::At(along, 0, 0.03f));

    // Kerbs in alternating blocks, then the raised pavements.
    constexpr int kKerbBlocks = 6;
    // The block count must stay even: a chunk then starts with kerbA and ends with kerbB, and the
    // alternation carries on into the next chunk.
    const float step = 2 * kHalfAngle / kKerbBlocks;
    for (float side : {-1.0f, 1.0f})
        for (int k = 0; k < kKerbBlocks; ++k) {
            const float a = -kHalfAngle + step * static_cast<float>(k);
            const Color c = k % 2 == 0 ? m_style.kerbA : m_style.kerbB;
            // As wide as the gap between RoadHalf and KerbOuter and centred on their midpoint, so
            // it fills the gap exactly. The pavement and the lots use the same scheme.
            m_ground.AddDrumSlice(Slice(kR + 0.2f, 0.6f, KerbOuter - RoadHalf, a, a + step, 1), c, Shade(c, 0.85f),
                                  Across(side * (RoadHalf + KerbOuter) / 2));
        }
    for (float side : {-1.0f, 1.0f})
        m_ground.AddDrumSlice(Slice(kR + 0.16f, 0.6f, PavementOuter - KerbOuter, -kHalfAngle, kHalfAngle, 6),
                              m_style.pavement, Shade(m_style.pavement, 0.8f),
                              Across(side * (KerbOuter + PavementOuter) / 2));
}

// Lies at 0.05, lower than the pavement's 0.16. Building sets its boxes at the same 0.05, so the
// two heights belong together.
void CityChunkBuilder::Lot(float side, Color color) {
    m_ground.AddDrumSlice(Slice(kR + 0.05f, 1.0f, LotOuter - PavementOuter, -kHalfAngle, kHalfAngle, 6), color,
                          Shade(color, 0.75f), Across(side * (PavementOuter + LotOuter) / 2));
}

void CityChunkBuilder::Lamp(float along, float side) {
    const Color pole = Shade(m_style.asphalt, 1.3f);
    engine::CylinderShape post{0.09f, 5.6f, 6, false};
    // The post is 5.6 tall, so its centre at 2.8 + 0.16 puts its foot on the pavement.
    m_ground.AddCylinder(post, pole, DrumPlacement::At(along, side * 5.2f, 2.8f + 0.16f));
    // The arm spans 3.75 to 5.25 sideways: its outer end meets the post at 5.2 and its inner end
    // carries the head at 3.85.
    m_ground.AddBox({0, 0, 0}, {1.5f, 0.09f, 0.09f}, pole, DrumPlacement::At(along, side * 4.5f, 5.6f));
    m_glow.AddBox({0, 0, 0}, {0.55f, 0.16f, 0.32f}, m_style.lampHead, DrumPlacement::At(along, side * 3.85f, 5.5f));
}

void CityChunkBuilder::StreetLamps() {
    // Lamps stand 16 apart on each side, with the sides offset by 8, so along the road one comes
    // every 8 units.
    for (float along : {-20.0f, -4.0f, 12.0f}) Lamp(along, -1);
    for (float along : {-12.0f, 4.0f, 20.0f}) Lamp(along, 1);
}

// `setback` is the distance from the road's centre line to the front wall; the box is centred half
// its depth further out. Width runs along the road and depth away from it.
void CityChunkBuilder::Building(float along, float side, float setback, int cellsWide, int cellsDeep, int floors,
                                Color tint) {
    const float w = FacadeCell * static_cast<float>(cellsWide);
    const float d = FacadeCell * static_cast<float>(cellsDeep);
    const float h = FacadeFloor * static_cast<float>(floors);
    engine::MeshBuilder box;
    box.AddBox({0, h / 2, 0}, {d, h, w}, tint);
    engine::Mesh mesh = box.Build();
    // Facade tiles by world size, so windows keep their size on every building;
    // roofs take the tile's plain corner and the roof colour.
    const auto& p = mesh.Positions();
    const auto& n = mesh.Normals();
    auto& uv = mesh.EditUvs();
    auto& color = mesh.EditColors();
    for (size_t i = 0; i < p.size(); ++i) {
        // Catches the top and the underside alike. One shared texture point keeps these faces free
        // of windows.
        if (std::fabs(n[i].y) > 0.5f) {
            uv[i] = {0.5f / 64, 0.5f / 64};
            color[i] = m_style.roof;
        } else {
            // Walls facing along x are measured along z, the others along x, each from 0 at one
            // edge. Height counts down from the roof, so tiles start whole at the top. Large
            // buildings get values above 1 and depend on the texture repeating.
            const float u = std::fabs(n[i].x) > 0.5f ? p[i].z + w / 2 : p[i].x + d / 2;
            uv[i] = {u / FacadeTileWidth, (h - p[i].y) / FacadeTileHeight};
        }
    }
    m_blocks.AddMesh(mesh, DrumPlacement::At(along, side * (setback + d / 2), 0.05f));
}

// The roof overhangs by 0.3 at each eave and 0.2 at each gable end. `height` is where its base
// goes, before the extra 0.05 for the lot.
void CityChunkBuilder::PitchedRoof(float along, float x, float height, float width, float depth, float rise,
                                   Color color) {
    // A gable across the building, its ridge along the road.
    const std::vector<Vector2> gable{{-depth / 2 - 0.3f, 0}, {0, rise}, {depth / 2 + 0.3f, 0}};
    (void)m_ground.AddExtrusion(gable, width + 0.4f, color, DrumPlacement::At(along, x, height + 0.05f));
}

// Fills one side of the road from end to end, keeping 0.6 free at both ends. minCells must be at
// least 1, since a building of no width would move the cursor by the gap alone.
void CityChunkBuilder::BuildingRow(float side, float setback, int minCells, int maxCells, int cellsDeep, float maxGap,
                                   bool pitchedRoofs) {
    float cursor = -kHalfLength + 0.6f;
    const float end = kHalfLength - 0.6f;
    while (cursor < end) {
        // Near the end the count is cut until the building fits, even below minCells: a pick of 3
        // with room for 2 gives 2. If not even one cell fits, the row ends.
        int cells = Pick(minCells, maxCells);
        while (cells > 1 && cursor + FacadeCell * static_cast<float>(cells) > end) --cells;
        const float w = FacadeCell * static_cast<float>(cells);
        if (cursor + w > end) break;
        const int floors = Pick(m_style.minFloors, m_style.maxFloors);
        const float along = cursor + w / 2;
        Building(along, side, setback, cells, cellsDeep, floors, Wall());
        if (pitchedRoofs) {
            const float d = FacadeCell * static_cast<float>(cellsDeep);
            PitchedRoof(along, side * (setback + d / 2), FacadeFloor * static_cast<float>(floors) + 0.05f, w, d,
                        Uniform(2.0f, 3.2f), Shade(m_style.roof, Uniform(0.85f, 1.15f)));
        }
        // The gap may be 0, and then neighbours share a wall line.
        cursor += w + Uniform(0, maxGap);
    }
}

// At scale 1 the trunk reaches 2.2 and the crown starts at 2.9 - 1.35 = 1.55, so they overlap at
// every scale. Each tree uses one random draw, for its shade of green.
void CityChunkBuilder::Tree(float along, float x, float scale) {
    engine::CylinderShape trunk{0.16f * scale, 2.2f * scale, 5, false};
    m_ground.AddCylinder(trunk, m_style.trunk, DrumPlacement::At(along, x, 1.1f * scale));
    engine::SphereShape crown{1.35f * scale, 7, 5};
    m_ground.AddSphere(crown, Shade(m_style.leaves, Uniform(0.85f, 1.15f)), DrumPlacement::At(along, x, 2.9f * scale));
}

void CityChunkBuilder::Palm(float along, float x, float lean) {
    // Trunk in two leaning pieces, then a crown of drooping fronds.
    const Matrix4 base = DrumPlacement::At(along, x, 0);
    const engine::Quaternion tilt = engine::Quaternion::Euler(0, 0, lean);
    // The crown's position is tilted with the trunk, so the fronds stay at its tip. The 6.2 trunk
    // is centred 3.0 along the tilted axis, running 0.1 past the crown and 0.1 below the base.
    const Vector3 top = tilt * Vector3{0, 6.0f, 0};
    engine::CylinderShape trunk{0.22f, 6.2f, 6, false};
    m_ground.AddCylinder(trunk, m_style.trunk, base * Matrix4::TRS(tilt * Vector3{0, 3.0f, 0}, tilt, Vector3::One()));
    for (int k = 0; k < 6; ++k) {
        // The right-hand rotation acts first: each frond droops by 25 degrees, then turns to its
        // place in the ring, 60 degrees from the next. Adding `lean` to the turn keeps palms with
        // different leans from having identical crowns.
        const engine::Quaternion frond =
            engine::Quaternion::Euler(0, 60.0f * static_cast<float>(k) + lean, 0) * engine::Quaternion::Euler(25, 0, 0);
        // The offset of 1.5 is half the length, so the frond starts at the trunk's tip instead of
        // being centred on it. Shades run from 0.9 to 1.1 around the ring.
        m_ground.AddBox({0, 0, 1.5f}, {0.9f, 0.08f, 3.0f}, Shade(m_style.leaves, 0.9f + 0.04f * static_cast<float>(k)),
                        base * Matrix4::TRS(top, frond, Vector3::One()));
    }
}

// A height of 1.0 centred at 0.65 puts the foot at 0.15, just under the pavement's surface.
void CityChunkBuilder::Hedge(float along, float x, float length) {
    m_ground.AddBox({0, 0, 0}, {0.9f, 1.0f, length}, Shade(m_style.leaves, 0.8f), DrumPlacement::At(along, x, 0.65f));
}

void CityChunkBuilder::Bench(float along, float side) {
    const Color wood = Color::Hex(0x8A5A36);
    m_ground.AddBox({0, 0, 0}, {0.5f, 0.1f, 1.8f}, wood, DrumPlacement::At(along, side * 6.9f, 0.6f));
    // The backrest stands on the outer edge of the seat, so benches on both sides face the road.
    m_ground.AddBox({0, 0, 0}, {0.1f, 0.5f, 1.8f}, wood, DrumPlacement::At(along, side * 7.15f, 0.9f));
}

} // namespace game
