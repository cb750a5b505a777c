// The six district layouts of the city chunks (members of CityChunkBuilder).
#include "game/content/land/CityChunkBuilder.h"

#include <cmath>

#include "game/content/land/DrumPlacement.h"
#include "game/content/land/FacadeTexture.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector3;

constexpr float kHalfAngle = DrumPlacement::HalfAngle;
constexpr float kR = DrumPlacement::Radius;

// Drum slices are already built around the drum axis, so they need only this sideways shift.
// Boxes, cylinders and spheres are modelled at the origin and go through DrumPlacement::At, which
// lifts them onto the surface and turns them.
engine::Matrix4 Across(float x) { return engine::Matrix4::TRS({x, 0, 0}, engine::Quaternion::Identity(), Vector3::One()); }

} // namespace

void CityChunkBuilder::Downtown() {
    for (float side : {-1.0f, 1.0f}) {
        Lot(side, m_style.ground);
        // Front row of towers; some carry a narrower crown and a mast.
        float cursor = -23.5f;
        // Fills the front row from one end to the other. The narrowest tower is two cells, 6
        // units, so from a cursor of 20 nothing could end before 24. A width that does not fit
        // ends the row without trying a narrower one: at 17, three cells would reach 26 and the
        // loop breaks, although two would end at 23.
        while (cursor < 20) {
            const int cells = Pick(2, 3);
            const float w = FacadeCell * static_cast<float>(cells);
            if (cursor + w > 24) break;
            const float along = cursor + w / 2;
            const int floors = Pick(m_style.minFloors, m_style.maxFloors);
            const float setback = 9.0f + Uniform(0, 1.5f);
            Building(along, side, setback, cells, 3, floors, Wall());
            const float top = FacadeFloor * static_cast<float>(floors);
            // Towers are three cells deep, so 1.5 cells behind the front is the middle of the
            // roof: a setback of 9 puts it at 13.5. Each tower gets either the mast or the crown,
            // not both. Their heights of 6 and 1.2 are centred 3 and 0.6 above the top, so both
            // stand exactly on the roof.
            const float mid = side * (setback + 1.5f * FacadeCell);
            if (Uniform(0, 1) > 0.45f)
                m_ground.AddBox({0, 0, 0}, {0.25f, 6.0f, 0.25f}, Color::Hex(0x9AA0A8), DrumPlacement::At(along, mid, top + 3));
            else
                m_ground.AddBox({0, 0, 0}, {4.0f, 1.2f, w - 1.5f}, m_style.roof, DrumPlacement::At(along, mid, top + 0.6f));
            cursor += w + Uniform(1.0f, 2.5f);
        }
        // Taller towers behind.
        BuildingRow(side, 21, 3, 4, 3, 3.0f, false);
        // Planters on the pavement.
        for (float along : {-8.0f, 16.0f}) Tree(side > 0 ? along : -along, side * 6.6f, 0.7f);
    }
}

void CityChunkBuilder::OldTown() {
    for (float side : {-1.0f, 1.0f}) {
        Lot(side, m_style.ground);
        // Terraced houses shoulder to shoulder, then a second row behind.
        BuildingRow(side, 8.2f, 1, 3, 3, 0.0f, true);
        // The front row ends at 8.2 + 9 = 17.2, which leaves 2.3 units before this row. This one
        // ends at 28.5, inside LotOuter. Keep both sums in mind when changing a setback or a
        // depth.
        BuildingRow(side, 19.5f, 2, 3, 3, 1.5f, true);
        for (float along : {-14.0f, 6.0f}) Tree(side > 0 ? along + 4 : along, side * 6.7f, 0.8f);
    }
}

// The two sides differ here, so there is no loop over sides. Lot is called for the left only, and
// the drum slices for beach and sea take its place on the right.
void CityChunkBuilder::Seaside() {
    // Left: pastel houses with striped awnings.
    Lot(-1, m_style.pavement);
    float cursor = -24.0f;
    while (cursor < 20) {
        const int cells = Pick(2, 3);
        const float w = FacadeCell * static_cast<float>(cells);
        if (cursor + w > 24.4f) break;
        const float along = cursor + w / 2;
        Building(along, -1, 9.0f, cells, 3, Pick(m_style.minFloors, m_style.maxFloors), Wall());
        // The awning is one solid colour and reaches from 7.5, the pavement's outer edge, to 9.1,
        // so it sinks 0.1 into the facade at 9 and shows no gap. At 2.9 it hangs just under the
        // first floor line at 3.2.
        m_ground.AddBox({0, 0, 0}, {1.6f, 0.12f, w - 0.6f}, Pick(0, 1) ? Color::Hex(0x2F7FC1) : Color::Hex(0xD94F3D),
                        DrumPlacement::At(along, -8.3f, 2.9f));
        cursor += w + Uniform(1.0f, 3.0f);
    }
    for (float along : {-10.0f, 14.0f}) Palm(along, -8.0f, -6);

    // Right: beach, sea and palms.
    m_ground.AddDrumSlice({kR + 0.05f, 1.0f, 9.0f, -kHalfAngle, kHalfAngle, 6, false}, m_style.ground,
                          Color::Hex(0xC9B27A), Across(PavementOuter + 4.5f));
    // The beach is 9 wide from PavementOuter, so it covers 7.5 to 16.5. The sea is 16 wide and
    // centred on 24.5, so it starts exactly at 16.5, with its surface a little lower than the
    // sand. Changing the width of one means moving the centre of the other.
    m_ground.AddDrumSlice({kR - 0.5f, 0.8f, 16.0f, -kHalfAngle, kHalfAngle, 6, false}, Color::Hex(0x2C86C9),
                          Color::Hex(0x1F5F91), Across(PavementOuter + 9.0f + 8.0f));
    // Foam along the waterline, from 16.55 to 17.25. It lies 0.08 above the water because two
    // surfaces at the same radius would flicker.
    m_ground.AddDrumSlice({kR - 0.42f, 0.05f, 0.7f, -kHalfAngle, kHalfAngle, 6, false}, Color::Hex(0xE8F4FF),
                          Color::Hex(0xE8F4FF), Across(PavementOuter + 9.4f));
    for (float along : {-18.0f, -3.0f, 9.0f, 21.0f}) Palm(along, Uniform(9.0f, 14.0f), Uniform(4, 12));
    for (float along : {-11.0f, 3.0f, 16.0f}) {
        // Drawn once per parasol, because the pole and the canopy must share it.
        const float x = Uniform(10.0f, 15.0f);
        m_ground.AddCylinder({0.05f, 2.2f, 4, false}, Color::Hex(0xEEEEEE), DrumPlacement::At(along, x, 1.1f));
        // The flattening is the right-hand factor, so it acts on the sphere around its own centre
        // before At places it. In the other order it would also shrink the distance to the drum
        // axis. A radius of 1.3 becomes 0.39 in height.
        m_ground.AddSphere({1.3f, 8, 3}, Pick(0, 1) ? Color::Hex(0xF2C230) : Color::Hex(0xE25B45),
                           DrumPlacement::At(along, x, 2.2f) *
                               engine::Matrix4::TRS({}, engine::Quaternion::Identity(), {1, 0.3f, 1}));
    }
}

void CityChunkBuilder::NeonNight() {
    const Color neon[] = {Color::Hex(0xFF3FA4), Color::Hex(0x38E0FF), Color::Hex(0xFFE14D), Color::Hex(0x7CFF6B)};
    for (float side : {-1.0f, 1.0f}) {
        Lot(side, m_style.ground);
        float cursor = -24.0f;
        while (cursor < 20) {
            const int cells = Pick(2, 4);
            const float w = FacadeCell * static_cast<float>(cells);
            if (cursor + w > 24.4f) break;
            const float along = cursor + w / 2;
            const int floors = Pick(m_style.minFloors, m_style.maxFloors);
            Building(along, side, 8.5f, cells, 3, floors, Wall());
            // A vertical sign on the face towards the road and a glowing band over the shop fronts.
            const Color sign = neon[Pick(0, 3)];
            // Signs are 5 tall and centred between 5.5 and 9.5, so they span 3 to 12 at the
            // extremes, below the roof of even a five-floor block at 16. The sideways shift of a
            // third of the width keeps them on their facade. At 8.3 they stand just in front of
            // the wall at 8.5.
            m_glow.AddBox({0, 0, 0}, {0.25f, 5.0f, 1.0f}, sign,
                          DrumPlacement::At(along + Uniform(-w / 3, w / 3), side * 8.3f, 5.5f + Uniform(0, 4)));
            // The top of the band is at 2.975, just under the lowest possible sign.
            m_glow.AddBox({0, 0, 0}, {0.12f, 0.35f, w - 0.8f}, neon[Pick(0, 3)], DrumPlacement::At(along, side * 8.4f, 2.8f));
            cursor += w + Uniform(0.5f, 2.0f);
        }
        BuildingRow(side, 20, 3, 4, 3, 2.0f, false);
        // Glowing lane studs along the pavement edge.
        for (float along = -22; along <= 22; along += 11)
            m_glow.AddBox({0, 0, 0}, {0.2f, 0.06f, 0.6f}, neon[1], DrumPlacement::At(along, side * 4.7f, 0.22f));
    }
}

void CityChunkBuilder::Park() {
    const Color flowers[] = {Color::Hex(0xE8475C), Color::Hex(0xF6C443), Color::Hex(0xB46BD6)};
    for (float side : {-1.0f, 1.0f}) {
        Lot(side, m_style.ground);
        // Hedges along the pavement with gaps for the paths.
        Hedge(-15.5f, side * 8.3f, 17);
        Hedge(14.5f, side * 8.3f, 19);
        // Gravel path into the park.
        m_ground.AddBox({0, 0, 0}, {12.0f, 0.05f, 2.4f}, m_style.pavement, DrumPlacement::At(-4.0f, side * 14.0f, 0.08f));
        for (int k = 0; k < 9; ++k) {
            // Nine trees spaced 5.5 apart from -22 to 22. The jitter of 1.5 either way still
            // leaves neighbours at least 2.5 apart along the road.
            const float along = -22.0f + 5.5f * static_cast<float>(k) + Uniform(-1.5f, 1.5f);
            // Clear of the pond (left) and the pavilion (right).
            const bool crowded = side < 0 ? along > -15 && along < 11 : along > 1 && along < 15;
            // In a crowded stretch trees stop at 14, short of the pond's near edge at 15.5 and the
            // pavilion's front at 22. Elsewhere they may stand as far out as 28.
            Tree(along, side * Uniform(10.5f, crowded ? 14.0f : 28.0f), Uniform(0.9f, 1.5f));
        }
        for (int k = 0; k < 3; ++k)
            m_ground.AddBox({0, 0, 0}, {2.0f, 0.25f, 3.0f}, flowers[k], DrumPlacement::At(-18.0f + 16.0f * static_cast<float>(k), side * 11.0f, 0.15f));
        Bench(-9.0f, side);
        Bench(9.0f, side);
    }
    // A pond on the left and a pavilion on the right.
    m_ground.AddDrumSlice({kR + 0.08f, 0.05f, 9.0f, -6.0f, 4.0f, 4, false}, Color::Hex(0x3C7FB0), Color::Hex(0x3C7FB0),
                          Across(-20.0f));
    Building(8.0f, 1, 22.0f, 3, 2, 2, Wall());
    // The roof arguments repeat the Building call above and must change with it: 22 + one cell is
    // the middle of a depth of two cells, and the height is two floors, 6.4.
    PitchedRoof(8.0f, 22.0f + FacadeCell, 2 * FacadeFloor, 3 * FacadeCell, 2 * FacadeCell, 2.5f, m_style.roof);
    Building(-16.0f, -1, 25.0f, 2, 2, 1, Wall());
}

void CityChunkBuilder::Industrial() {
    const Color containers[] = {Color::Hex(0xC2462E), Color::Hex(0x2E6FC2), Color::Hex(0x3E9B4F), Color::Hex(0xE0A530)};
    for (float side : {-1.0f, 1.0f}) {
        Lot(side, m_style.ground);
        // Warehouses by the road; a container stack, a striped chimney and tanks behind.
        BuildingRow(side, 8.5f, 4, 5, 3, 3.0f, false);
        for (int k = 0; k < 3; ++k) {
            const float along = -6.0f + 5.0f * static_cast<float>(k) * side;
            m_ground.AddBox({0, 0, 0}, {2.4f, 2.6f, 6.0f}, containers[Pick(0, 3)], DrumPlacement::At(along, side * 20.0f, 1.35f));
            // Only the middle container carries a second one. The lower box is centred on 1.35 and
            // ends at 2.65, which is where the upper one, centred on 3.95, begins.
            if (k == 1)
                m_ground.AddBox({0, 0, 0}, {2.4f, 2.6f, 6.0f}, containers[Pick(0, 3)], DrumPlacement::At(along, side * 20.0f, 3.95f));
        }
        const float chimney = side > 0 ? 12.0f : 2.0f;
        // Four bands of 4.5 stack to 18 units, with centres at 2.25, 6.75, 11.25 and 15.75. Only
        // the last has its end closed, since the next band covers the others.
        for (int band = 0; band < 4; ++band)
            m_ground.AddCylinder({0.9f, 4.5f, 8, band == 3}, band % 2 ? Color::Hex(0xF4F4F4) : Color::Hex(0xC23B2E),
                                 DrumPlacement::At(chimney, side * 24.0f, 2.25f + 4.5f * static_cast<float>(band)));
        for (float along : {-18.0f, 20.0f})
            m_ground.AddCylinder({2.8f, 6.0f, 12, true}, Color::Hex(0xD8D8D2), DrumPlacement::At(along, side * 28.0f, 3.0f));
    }
}

} // namespace game
