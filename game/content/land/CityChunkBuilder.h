// Builds the meshes of one city land chunk ("Land/City" + index): a 22.5-degree
// slice of the track drum around the chunk's pivot with an 8-unit road, lane
// markings, kerbs and pavements, and a city block on both sides in the chunk's
// district style. Everything is merged into at most three meshes (vertex-coloured
// ground and greenery, textured buildings, unlit lamps and signs) to keep draw
// calls and triangles low. Read next: CityStyle.h, DrumPlacement.h.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "game/content/land/CityStyle.h"

namespace game {

struct LandMeshes {
    std::shared_ptr<engine::Mesh> ground;       // road, pavements, lots, greenery, street furniture
    std::shared_ptr<engine::Mesh> blocks;       // buildings, with the facade texture
    std::shared_ptr<engine::Mesh> glow;         // lamp heads and signs, unlit; may be empty
    std::shared_ptr<engine::Material> groundMaterial, blocksMaterial, glowMaterial;
};

class CityChunkBuilder {
public:
    // Road half width and the lateral bands beside it.
    static constexpr float RoadHalf = 4;
    static constexpr float KerbOuter = 4.5f;
    static constexpr float PavementOuter = 7.5f;
    static constexpr float LotOuter = 32;

    explicit CityChunkBuilder(int index);
    LandMeshes Build();

private:
    // Street.
    void Road();
    void Lot(float side, engine::Color color);
    void Lamp(float along, float side);
    void StreetLamps();

    // Buildings: widths in facade cells along the road, depths across it.
    void Building(float along, float side, float setback, int cellsWide, int cellsDeep, int floors,
                  engine::Color tint);
    // A row of buildings along one side, from one end of the chunk to the other.
    void BuildingRow(float side, float setback, int minCells, int maxCells, int cellsDeep, float maxGap,
                     bool pitchedRoofs);
    void PitchedRoof(float along, float x, float height, float width, float depth, float rise, engine::Color color);

    // Greenery and furniture.
    void Tree(float along, float x, float scale);
    void Palm(float along, float x, float lean);
    void Hedge(float along, float x, float length);
    void Bench(float along, float side);

    // The six districts.
    void Downtown();
    void OldTown();
    void Seaside();
    void NeonNight();
    void Park();
    void Industrial();

    float Uniform(float lo, float hi);
    int Pick(int lo, int hiInclusive);
    engine::Color Wall();

    const CityStyle& m_style;
    std::uint32_t m_seed;
    int m_index; // the chunk's place in the pool, which lays the chunks in index order
    engine::MeshBuilder m_ground, m_blocks, m_glow;
};

} // namespace game
