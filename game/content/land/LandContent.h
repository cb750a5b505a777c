// Registers the track's prefabs: the six city land chunks "Land/City0" to
// "Land/City5" (each with its prop spawner on the root) and the finish object
// "FinishPoint".
#pragma once

namespace engine {
class GameObject;
}

namespace game {

constexpr int LandChunkCount = 6;

void RegisterLandContent();

// The chunk "Land/City" + index as a fresh object tree.
engine::GameObject* BuildLandChunk(int index);

} // namespace game
