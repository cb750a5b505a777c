// The stored progress values: the first byte picks whether the rest is stored
// as is (any text where a ciphertext should be) or encrypted first (so the
// parse after a good decrypt is reached too). Level, gold and diamonds are then
// read as the game reads them. A value that decrypts comes back exactly.
#include "game/progress/CryptoPrefs.h"
#include "game/progress/PlayerData.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

bool IsPrintableAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::SetUpGame();
    if (size == 0) return 0;
    const bool encryptFirst = data[0] & 1;
    const std::string body(fuzz_support::Text(data + 1, size - 1));
    engine::Prefs::Install(nullptr);

    const char* keys[] = {game::PlayerData::GAME_LEVEL, game::PlayerData::GOLD_COUNT, game::PlayerData::DIAMOND_COUNT};
    const std::string stored = encryptFirst ? game::CryptoPrefs::Encrypt(body) : body;
    for (const char* key : keys) engine::Prefs::SetString(game::CryptoPrefs::GetHash(key), stored);

    if (std::optional<std::string> plain = game::CryptoPrefs::Decrypt(stored)) {
        (void)game::CryptoPrefs::Encrypt(*plain);
        // Zero padding: a plaintext without trailing NULs survives whole.
        if (encryptFirst && IsPrintableAscii(body)) MOTODRUM_FUZZ_CHECK(*plain == body);
    }
    game::PlayerData::ResetCache();
    (void)game::PlayerData::GameLevel();
    (void)game::PlayerData::GoldCount();
    (void)game::PlayerData::DiamondCount();
    (void)game::CryptoPrefs::GetFloat(keys[0], 1.5f);
    (void)game::CryptoPrefs::GetString(keys[1], "none");
    game::PlayerData::ResetCache();
    return 0;
}
