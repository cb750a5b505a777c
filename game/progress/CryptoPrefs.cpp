/*
 * Encrypts preference values under a key derived from the device, and sets aside stored values
 * that the current key can't read. Writes run from the typed setters through SetString and Encrypt
 * to the plain store. Reads come back through Read and Decrypt, and a text that fails there goes
 * to Recover, which looks for a readable copy in the recovery slots. Key and IV are rebuilt for
 * each cipher run, so a changed identifier or setting counts from the next call. The static state
 * here serves to limit repeated log lines.
 */
#include "game/progress/CryptoPrefs.h"

#include <openssl/evp.h>

#include <array>
#include <charconv>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"

namespace game {

namespace {

// The AES block size in bytes, which is also the length of a CBC IV.
constexpr size_t kBlock = 16;
constexpr size_t kKeyBytes = 32;

// Said once per process so a damaged setting does not flood the log.
void ErrorOnce(bool& said, const std::string& message) {
    // The flag belongs to the caller, so each message has its own "once".
    if (said) return;
    said = true;
    engine::Log::Error(message);
}

// Standard alphabet, '=' only as the last one or two characters.
bool IsStrictBase64(const std::string& text) {
    // EVP_DecodeBlock is more lenient, for example about surrounding whitespace, so the text is
    // checked before it gets there. "QQ==" passes; in "A===" the padding count stops at 2 and the
    // '=' left in "A=" is refused.
    if (text.size() % 4 != 0) return false;
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    for (size_t i = 0; i + padding < text.size(); ++i) {
        const char c = text[i];
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::string> Base64Decode(const std::string& text) {
    // Empty text is a valid encoding of no bytes, so it gives an empty string rather than a
    // failure.
    if (text.empty()) return std::string();
    if (!IsStrictBase64(text)) return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (written < 0) return std::nullopt;
    // EVP_DecodeBlock counts the bytes that '=' padding stands for.
    size_t padding = 0;
    for (size_t i = text.size(); i-- > 0 && text[i] == '=' && padding < 2;) ++padding;
    // For "QUI=", `written` is 3 and `padding` is 1, which leaves the 2 bytes "AB".
    out.resize(static_cast<size_t>(written) - padding);
    return out;
}

std::string Base64Encode(const std::string& bytes) {
    if (bytes.empty()) return {};
    // Each started group of 3 bytes takes 4 characters, and the extra byte holds the NUL that
    // EVP_EncodeBlock appends. For 16 bytes that is 24 + 1; the returned count leaves the NUL out,
    // so the resize below cuts to 24.
    std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(written));
    return out;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsWellFormedUtf8(const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        size_t length = 0;
        // Bounds for the second byte, narrowed for four lead bytes. E0 80 80 would be an overlong
        // form, so E0 starts at A0; ED A0 80 would be the surrogate U+D800, so ED stops at 9F. F0
        // and F4 are held to U+10000 and U+10FFFF in the same way.
        unsigned char low = 0x80, high = 0xBF;
        // NUL counts as a one-byte character, so Decrypt can run this check before it strips the
        // zero padding.
        if (c < 0x80) length = 1;
        else if (c >= 0xC2 && c <= 0xDF) length = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else return false;
        // A sequence cut off by the end of the text is refused here, before the loop below could
        // read past it.
        if (i + length > n) return false;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char b = s[i + k];
            const unsigned char lo = k == 1 ? low : 0x80, hi = k == 1 ? high : 0xBF;
            if (b < lo || b > hi) return false;
        }
        i += length;
    }
    return true;
}

// The first `count` characters (code points) of well-formed UTF-8; bytes of a
// broken sequence count one each.
std::string FirstCharacters(const std::string& text, size_t count) {
    size_t pos = 0;
    // Each turn takes one byte and then the continuation bytes (10xxxxxx) after it, so a character
    // is not split. With "é1" and a count of 1, `pos` goes to 1, then over the second byte of "é"
    // to 2.
    for (size_t taken = 0; pos < text.size() && taken < count; ++taken) {
        ++pos;
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
    }
    return text.substr(0, pos);
}

std::array<unsigned char, kKeyBytes> KeyBytes() {
    // A non-ASCII identifier can make 32 characters longer than 32 bytes, and a
    // short padding setting shorter: AES-256 needs exactly 32, so cut or zero-fill.
    const std::string text = CryptoPrefs::sKEY();
    std::array<unsigned char, kKeyBytes> key{};
    for (size_t i = 0; i < key.size() && i < text.size(); ++i) key[i] = static_cast<unsigned char>(text[i]);
    return key;
}

std::array<unsigned char, kBlock> IvBytes() {
    static bool said = false;
    std::array<unsigned char, kBlock> iv{};
    // Encryption and decryption both get their IV here, so they agree on it whichever branch is
    // taken.
    const std::optional<std::string> decoded = Base64Decode(CryptoPrefs::sIV());
    if (!decoded || decoded->size() != kBlock) {
        ErrorOnce(said, "CryptoPrefs: setting \"sIV\" of \"progress\" is missing or not 16 bytes of Base64; using a zero IV");
        return iv;
    }
    for (size_t i = 0; i < kBlock; ++i) iv[i] = static_cast<unsigned char>((*decoded)[i]);
    return iv;
}

// Whole blocks in, the same number of bytes out; padding is the caller's business.
std::optional<std::string> RunCipher(const std::string& input, bool encrypt) {
    struct CtxFree {
        void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
    };
    // The smart pointer frees the context on each of the early returns below.
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    const auto key = KeyBytes();
    const auto iv = IvBytes();
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // OpenSSL pads by PKCS#7 by default, which would add a block when encrypting and reject the
    // zero-filled blocks when decrypting. With padding off, a wrong key doesn't make the cipher
    // fail: it gives garbage bytes, and the caller has to judge them.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    std::string out(input.size() + kBlock, '\0');
    int written = 0, tail = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        return std::nullopt;
    // With padding off this step adds no bytes, and it fails if the input was not made of whole
    // blocks.
    if (EVP_CipherFinal_ex(ctx.get(), dst + written, &tail) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

std::string_view Trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // std::from_chars accepts no leading '+', so one is dropped: "+5" becomes "5". "+-5" keeps its
    // plus and so fails to parse instead of reading as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

template <class T> std::optional<T> Parsed(const std::string& text) {
    const std::string_view body = Trimmed(text);
    T value{};
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
    // The whole text must be consumed, so "12abc" gives nothing, and so does a number out of range
    // for T.
    if (error != std::errc() || end != body.data() + body.size()) return std::nullopt;
    return value;
}

template <class T> T ParseOrZero(const std::string& text) { return Parsed<T>(text).value_or(T{}); }

template <class T> bool Parses(const std::string& text) { return Parsed<T>(text).has_value(); }

template <class T> std::string ToText(T value) {
    // std::to_chars ignores the locale and writes the shortest text that reads back to the same
    // float, so 0.1f becomes "0.1" and 64 characters are ample.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

} // namespace

std::string CryptoPrefs::sIV() { return engine::Settings::GetString(kSettingsName, "sIV", ""); }

std::string CryptoPrefs::kAESPasswordPadding() {
    static bool said = false;
    std::string padding = engine::Settings::GetString(kSettingsName, "kAESPasswordPadding", "");
    // Counted in bytes: 32 bytes of padding can fill the key on their own, even if the device
    // identifier is empty.
    if (padding.size() < static_cast<size_t>(kMaxPasswordLength))
        ErrorOnce(said, "CryptoPrefs: setting \"kAESPasswordPadding\" of \"progress\" is missing or too short; "
                        "short keys are filled with zero bytes");
    return padding;
}

std::string CryptoPrefs::sKEY() {
    // The identifier comes first, so padding fills just what it leaves: 10 characters take 22 from
    // the padding, and an identifier of 32 or more takes none.
    return FirstCharacters(engine::App::DeviceUniqueIdentifier() + kAESPasswordPadding(), kMaxPasswordLength);
}

std::string CryptoPrefs::GetHash(const std::string& key) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(key.data(), key.size(), digest.data(), &length, EVP_md5(), nullptr) != 1) {
        engine::Log::Error("CryptoPrefs: MD5 is unavailable");
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0F]);
    }
    return hex;
}

std::string CryptoPrefs::Encrypt(const std::string& rawString) {
    std::string plain = rawString;
    // Rounds up to whole blocks: 5 bytes become 16, while 16 stay 16 with no extra block. The
    // length isn't stored, so Decrypt finds the end by dropping trailing NULs.
    plain.resize((plain.size() + kBlock - 1) / kBlock * kBlock, '\0');
    if (plain.empty()) return {};
    const std::optional<std::string> cipher = RunCipher(plain, true);
    if (!cipher) {
        engine::Log::Error("CryptoPrefs: encryption failed");
        return {};
    }
    return Base64Encode(*cipher);
}

std::optional<std::string> CryptoPrefs::Decrypt(const std::string& encString) {
    const std::optional<std::string> cipher = Base64Decode(encString);
    // RunCipher needs whole blocks, so a decoded length such as 20 is refused before the cipher
    // runs.
    if (!cipher || cipher->size() % kBlock != 0) return std::nullopt;
    if (cipher->empty()) return std::string();
    std::optional<std::string> plain = RunCipher(*cipher, false);
    // Decryption under a wrong key still yields bytes, and those seldom form valid UTF-8. This
    // check is therefore what reveals a wrong key for plain strings; the number reads add a parse
    // test on top.
    if (!plain || !IsWellFormedUtf8(*plain)) return std::nullopt;
    const size_t end = plain->find_last_not_of('\0');
    // Plaintext made of NULs alone has no last character to find, and becomes empty text.
    plain->resize(end == std::string::npos ? 0 : end + 1);
    return plain;
}

void CryptoPrefs::SetString(const std::string& key, const std::string& val) {
    engine::Prefs::SetString(GetHash(key), Encrypt(val));
}

std::string CryptoPrefs::RecoveryKey(const std::string& key, char kind, int slot) {
    // The suffix keeps these names apart from main slots, whose names are 32 hex digits with no
    // dot. The first slot of an integer read ends in ".recovery.i0".
    return GetHash(key) + ".recovery." + kind + std::to_string(slot);
}

std::string CryptoPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Read(key, defaultValue, 's', [](const std::string&) { return true; });
}

std::string CryptoPrefs::Read(const std::string& key, const std::string& defaultValue, char kind, Readable readable) {
    const std::string hashed = GetHash(key);
    const std::string stored = engine::Prefs::GetString(hashed, defaultValue);
    // The store hands back `defaultValue` for an absent key, so this test also ends the read in
    // that case, with no decryption and no search of the recovery slots.
    if (stored == defaultValue) return defaultValue;
    const std::optional<std::string> plain = Decrypt(stored);
    if (plain && readable(*plain)) return *plain;
    bool kept = false;
    // Reached both when decryption fails and when the text decrypts but isn't of the wanted type.
    // Recover may also copy `stored` aside, so it has to run before the default is returned and
    // the caller saves over the main slot.
    if (std::optional<std::string> recovered = Recover(key, stored, kind, readable, kept)) return *recovered;
    // Once per stored text: a new unreadable value is news, the same one read again is not.
    static std::unordered_set<std::string> reported;
    // insert reports true for a new entry alone. The hash holds no newline, so the joined text
    // can't be confused with another pair of key and value.
    if (reported.insert(hashed + '\n' + stored).second) {
        if (kept) {
            engine::Log::Warning("CryptoPrefs: stored value of \"", key, "\" does not decrypt to a value; using the "
                                 "default. Its ciphertext is kept for a launch with the right device key");
        } else {
            engine::Log::Error("CryptoPrefs: stored value of \"", key, "\" does not decrypt to a value; using the "
                               "default. Every recovery slot is taken, so the next save replaces it");
        }
    }
    // A number that decrypts but does not parse still reads as the parser's zero, not as the default.
    return plain ? *plain : defaultValue;
}

std::optional<std::string> CryptoPrefs::Recover(const std::string& key, const std::string& stored, char kind,
                                                Readable readable, bool& kept) {
    // A value kept from another key that this key reads: it comes back into the
    // main slot, and what stood there (written under another key meanwhile) takes
    // its place in the recovery slot. The two trade places, so neither is lost.
    int freeSlot = -1;
    bool alreadyKept = false;
    for (int slot = 0; slot < kRecoverySlots; ++slot) {
        const std::string slotKey = RecoveryKey(key, kind, slot);
        if (!engine::Prefs::HasKey(slotKey)) {
            // Remembers the lowest free slot but keeps scanning, because a later slot may hold a
            // readable value or a copy of `stored`.
            if (freeSlot < 0) freeSlot = slot;
            continue;
        }
        const std::string slotValue = engine::Prefs::GetString(slotKey, "");
        // This is the text that has just failed to read, so trying it again is pointless; noting
        // it prevents a second copy in another slot.
        if (slotValue == stored) {
            alreadyKept = true;
            continue;
        }
        std::optional<std::string> plain = Decrypt(slotValue);
        if (!plain || !readable(*plain)) continue;
        // Both writes belong to one transaction: if the first landed alone, `stored` would be gone
        // from the main slot without being in a recovery slot.
        engine::PrefsTransaction swap;
        engine::Prefs::SetString(GetHash(key), slotValue);
        engine::Prefs::SetString(slotKey, stored);
        if (!swap.Commit()) {
            // The slots are as they were; `stored` still gets a free slot below, if there is one.
            engine::Log::Error("CryptoPrefs: the kept value of \"", key, "\" reads again but could not be put back");
            continue;
        }
        kept = true;
        engine::Log::Warning("CryptoPrefs: \"", key, "\" reads again from its kept copy; the value written since "
                             "under another device key is kept in its place");
        return plain;
    }
    if (alreadyKept) {
        kept = true;
    } else if (freeSlot >= 0) {
        // Kept before anything can save over it: a later launch with the old key reads it again.
        engine::Prefs::SetString(RecoveryKey(key, kind, freeSlot), stored);
        // Reading the slot back shows whether the copy landed, and Read picks its log message by
        // that. With no free slot, `kept` stays false as the caller set it.
        kept = engine::Prefs::GetString(RecoveryKey(key, kind, freeSlot), "") == stored;
    }
    return std::nullopt;
}

void CryptoPrefs::SetInt(const std::string& key, int val) { SetString(key, ToText(val)); }

// The default travels as text and is parsed back, so 7 goes in as "7" and returns as 7. A stored
// "5.5" decrypts but is no integer: it goes through Recover, and if no slot helps, the result is
// 0.
int CryptoPrefs::GetInt(const std::string& key, int defaultValue) {
    // A changed IV garbles only the first block, which can still be UTF-8: only a
    // text that parses shows the key was right.
    return ParseOrZero<int>(Read(key, ToText(defaultValue), 'i', [](const std::string& text) { return Parses<int>(text); }));
}

void CryptoPrefs::SetFloat(const std::string& key, float val) { SetString(key, ToText(val)); }

float CryptoPrefs::GetFloat(const std::string& key, float defaultValue) {
    // A text saved by SetInt, such as "5", also parses as a float and reads here as 5.
    return ParseOrZero<float>(Read(key, ToText(defaultValue), 'f', [](const std::string& text) { return Parses<float>(text); }));
}

// Looks at the main slot's name without decrypting, so it is also true for a value the current key
// can't read.
bool CryptoPrefs::HasKey(const std::string& key) { return engine::Prefs::HasKey(GetHash(key)); }

void CryptoPrefs::DeleteKey(const std::string& key) { engine::Prefs::DeleteKey(GetHash(key)); }

void CryptoPrefs::DeleteAll() { engine::Prefs::DeleteAll(); }

void CryptoPrefs::Save() { engine::Prefs::Save(); }

} // namespace game
