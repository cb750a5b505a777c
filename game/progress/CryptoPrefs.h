// The preference store with hidden keys and values: each key is stored as the
// hex MD5 of its name, each value as Base64 of its AES-256-CBC ciphertext (zero
// padding), keyed by the device identifier filled out with a fixed padding text.
// The IV and the padding are the settings "sIV" and "kAESPasswordPadding" of
// assets/settings/progress.json; they are secrets and never logged. Main thread only.
#pragma once

#include <optional>
#include <string>

namespace game {

class CryptoPrefs {
public:
    static constexpr int kMaxPasswordLength = 32;
    static constexpr const char* kSettingsName = "progress";
    static constexpr int kRecoverySlots = 3;

    static void SetInt(const std::string& key, int val);
    // A missing key gives `defaultValue`; a stored text that is no 32-bit integer gives 0
    // (and, like a text that does not decrypt, is kept in a recovery slot).
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float val);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& val);
    // A stored text equal to `defaultValue` comes back as is, undecrypted. A stored
    // text that does not decrypt to UTF-8 text gives `defaultValue` (logged once per stored text).
    //
    // A value that does not decrypt (the device key changed: a reinstall, a restored
    // backup, another IV setting) is never lost. Its ciphertext is first copied,
    // once, into a recovery slot beside it; meanwhile the game reads the default and
    // saves new progress in the main slot under the current key. When a later
    // launch's key reads a recovery slot, that value wins: it goes back to the
    // main slot, and the value saved meanwhile moves into the recovery slot, ready
    // for its own key. Up to kRecoverySlots foreign values are kept per key.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // Clears the whole preference store, plain keys of other owners included.
    static void DeleteAll();
    static void Save();

    // Lowercase hex MD5 of the key's bytes (32 characters).
    static std::string GetHash(const std::string& key);
    // Base64 of the ciphertext; empty text gives empty text.
    static std::string Encrypt(const std::string& rawString);
    // The plaintext without its trailing NULs; nothing when the text is not Base64
    // of whole blocks or does not decrypt to well-formed UTF-8.
    static std::optional<std::string> Decrypt(const std::string& encString);

    // The plain preference key of recovery slot `slot` (0 .. kRecoverySlots - 1) of
    // `key` as read by GetString ('s'), GetInt ('i') or GetFloat ('f'): a value is
    // only ever recovered by the kind of read that kept it.
    static std::string RecoveryKey(const std::string& key, char kind, int slot);

    // The cipher key text, rebuilt on every use: device identifier + padding,
    // cut to kMaxPasswordLength characters.
    static std::string sKEY();
    static std::string sIV();
    static std::string kAESPasswordPadding();

private:
    // Whether a decrypted text is a value of the type asked for.
    using Readable = bool (*)(const std::string& plain);
    static std::string Read(const std::string& key, const std::string& defaultValue, char kind, Readable readable);
    // Called when the main slot of `key` holds `stored`, which does not read: the
    // plaintext of a recovery slot this key reads, if any (slots swapped). `kept`
    // says whether `stored` now sits in a recovery slot.
    static std::optional<std::string> Recover(const std::string& key, const std::string& stored, char kind,
                                              Readable readable, bool& kept);
};

} // namespace game
