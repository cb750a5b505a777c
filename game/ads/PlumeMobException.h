// The SDK's start-up errors (missing settings, wrong provider, misplaced host):
// each carries one fixed message and is caught and logged by the game's start hook.
#pragma once

#include <stdexcept>
#include <string>

namespace Plume::Mob {

class PlumeMobException : public std::runtime_error {
public:
    explicit PlumeMobException(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Plume::Mob
