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

    static void SetInt(const std::string& key, int val);
    // A missing key gives `defaultValue`; a stored text that is no 32-bit integer gives 0.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float val);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& val);
    // A stored text equal to `defaultValue` comes back as is, undecrypted. A stored
    // text that does not decrypt to UTF-8 text gives `defaultValue` (logged once per key).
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

    // The cipher key text, rebuilt on every use: device identifier + padding,
    // cut to kMaxPasswordLength characters.
    static std::string sKEY();
    static std::string sIV();
    static std::string kAESPasswordPadding();
};

} // namespace game
