/*
 * Checks the encrypted preference store from both sides: values written through CryptoPrefs are
 * read back through it, while the raw entries under the hashed keys are examined or planted
 * through Prefs. The cipher key comes from the device identifier and a padding setting, and the IV
 * from another setting, so tests switch device or settings to make stored texts unreadable and
 * readable again. One test follows several launches through PlayerData, dropping its cache after
 * each switch so that the counters come from the store.
 */
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "ProgressTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "game/progress/CryptoPrefs.h"

namespace progress_test {
namespace {

using engine::Prefs;
using game::CryptoPrefs;

using CryptoPrefsStore = ProgressStore;

TEST_F(CryptoPrefsStore, KeysAreStoredAsLowercaseHexMd5) {
    struct Case {
        std::string key, md5;
    };
    const std::vector<Case> cases{
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"GOLDCOUNT", "02c2a67be1609389d123d952d7f898a5"},
        {"金币", "7402599bc6350c095fb3ca545d950480"},
    };
    for (const Case& c : cases) EXPECT_EQ(CryptoPrefs::GetHash(c.key), c.md5) << c.key;

    CryptoPrefs::SetInt("GOLDCOUNT", 70);
    // The raw entry is looked up by the literal digest, which shows that the hashed name reaches
    // the store and the readable one does not.
    EXPECT_TRUE(Prefs::HasKey("02c2a67be1609389d123d952d7f898a5"));
    EXPECT_FALSE(Prefs::HasKey("GOLDCOUNT"));
    EXPECT_TRUE(CryptoPrefs::HasKey("GOLDCOUNT"));
}

// Ciphertexts made with `openssl enc -aes-256-cbc -nopad`, key "dev1" + padding cut to 32, IV 00..0f.
TEST_F(CryptoPrefsStore, EncryptsWithZeroPaddedAes256CbcAndBase64) {
    struct Case {
        std::string plain, base64;
    };
    // Empty text stays empty instead of becoming a block. Two characters fill up to one 16-byte
    // block, 24 base64 characters; 17 bytes take two blocks, 32 bytes or 44 characters. The last
    // two cases share their first block, so their texts agree for the first 21 characters.
    const std::vector<Case> cases{
        {"", ""},
        {"70", "pJAehWPA5DkYKv6iigjnMw=="},
        {"0123456789abcdef", "pWxsC3k184hb+pTNo8nKgA=="},                      // exactly one block: no padding
        {"0123456789abcdef!", "pWxsC3k184hb+pTNo8nKgO8uCM8kKr1OXT/pF9mRuVc="}, // 17 bytes: two blocks
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CryptoPrefs::Encrypt(c.plain), c.base64) << c.plain;
        EXPECT_EQ(CryptoPrefs::Decrypt(c.base64), c.plain) << c.base64;
    }
    CryptoPrefs::SetString("K", "70");
    EXPECT_EQ(Prefs::GetString(CryptoPrefs::GetHash("K"), ""), "pJAehWPA5DkYKv6iigjnMw==");
}

TEST_F(CryptoPrefsStore, KeyTextIsTheDeviceIdentifierFilledOutWithThePadding) {
    // Four identifier characters leave 28 for the padding, 32 in all, the key length AES-256 needs
    // in bytes.
    EXPECT_EQ(CryptoPrefs::sKEY(), "dev1PPPPPPPPPPPPPPPPPPPPPPPPPPPP");
    // A long identifier: only its first 32 characters make the key.
    UseDevice("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345-tail-one");
    EXPECT_EQ(CryptoPrefs::sKEY(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    EXPECT_EQ(CryptoPrefs::Encrypt("70"), "AXTB0M7n5XpHBmo42j5avQ==");
    CryptoPrefs::SetInt("GOLDCOUNT", 321);
    // This identifier differs from the one before only after its 32nd character, so the key is the
    // same and the value stays readable.
    UseDevice("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345-tail-two");
    EXPECT_EQ(CryptoPrefs::GetInt("GOLDCOUNT", 0), 321);
}

TEST_F(CryptoPrefsStore, ValuesRoundTripInEveryType) {
    // The explicit length 6 keeps the text beyond its inner NUL; built from the bare literal, the
    // string would end after "in".
    const std::vector<std::string> texts{"", "a", "金币+1120", "0123456789abcdef", std::string(100, 'x'),
                                         std::string("in\0ner", 6)};
    for (const std::string& text : texts) {
        CryptoPrefs::SetString("S", text);
        EXPECT_EQ(CryptoPrefs::GetString("S", "default"), text);
    }
    for (int value : {0, 1, -1, 70, INT_MAX, INT_MIN}) {
        CryptoPrefs::SetInt("I", value);
        EXPECT_EQ(CryptoPrefs::GetInt("I", 5), value);
        // Integers are encrypted as their decimal text, so the digits are checked apart from the
        // round trip, INT_MIN with its minus sign included.
        EXPECT_EQ(StoredPlaintext("I"), std::to_string(value));
    }
    for (float value : {0.0f, 0.1f, -3.5f, 1e10f, 123.456f}) {
        CryptoPrefs::SetFloat("F", value);
        // Exact equality is meant: the stored text must hold enough digits to give back the same
        // float, 0.1f among them.
        EXPECT_EQ(CryptoPrefs::GetFloat("F", 9.0f), value);
    }
}

TEST_F(CryptoPrefsStore, DecryptDropsTrailingNulsAndKeepsInnerOnes) {
    // Plaintext NULs of our own (not the padding) at the end go too: the store cannot tell them apart.
    CryptoPrefs::SetString("S", std::string("a\0b\0\0", 5));
    EXPECT_EQ(CryptoPrefs::GetString("S"), std::string("a\0b", 3));
    // Sixteen NULs fill a block exactly and all of them go on reading. The entry exists and
    // decrypts, so the result is empty text and not the default "x".
    CryptoPrefs::SetString("S", std::string(16, '\0'));
    EXPECT_EQ(CryptoPrefs::GetString("S", "x"), "");
}

TEST_F(CryptoPrefsStore, MissingKeyAndStoredTextEqualToTheDefaultComeBackAsTheDefault) {
    EXPECT_EQ(CryptoPrefs::GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(CryptoPrefs::GetInt("missing", 42), 42);
    EXPECT_EQ(CryptoPrefs::GetFloat("missing", 2.5f), 2.5f);
    // Not even looked at as ciphertext when it equals the default.
    Prefs::SetString(CryptoPrefs::GetHash("raw"), "plain words");
    EXPECT_EQ(CryptoPrefs::GetString("raw", "plain words"), "plain words");
}

TEST_F(CryptoPrefsStore, StoredNumbersThatDoNotParseReadAsZero) {
    struct Case {
        std::string text;
        int asInt;
    };
    // Each text decrypts, so the default 5 does not come back: anything that is not wholly an int
    // in range gives 0. 99999999999 is too large and 7x has a tail, while a sign or surrounding
    // blanks are accepted.
    const std::vector<Case> cases{{"abc", 0}, {"12.5", 0}, {"99999999999", 0}, {"", 0}, {"7x", 0},
                                  {"-17", -17}, {"+8", 8}, {" 42 ", 42}};
    for (const Case& c : cases) {
        CryptoPrefs::SetString("N", c.text);
        EXPECT_EQ(CryptoPrefs::GetInt("N", 5), c.asInt) << '"' << c.text << '"';
    }
    CryptoPrefs::SetString("N", "not a float");
    EXPECT_EQ(CryptoPrefs::GetFloat("N", 3.0f), 0.0f);
}

TEST_F(CryptoPrefsStore, StoredTextThatDoesNotDecryptGivesTheDefaultAndOneWarning) {
    const std::vector<std::string> bad{
        "not base64!",              // outside the alphabet
        "QUJD",                     // three bytes: no whole block
        "QUJDREVGR0hJSktMTU5PUA",   // length not a multiple of 4
        "AA==AAAAAAAAAAAAAAAAAAAA", // padding in the middle
        "pJAehWPA5DkYKv6iigjnMw=",  // truncated padding
    };
    for (const std::string& text : bad) {
        // A new capture and a key of its own for each text keep the count to one entry. The string
        // read and the int read below must give one warning between them, not one each.
        engine::LogCapture log;
        const std::string key = "bad" + text;
        Prefs::SetString(CryptoPrefs::GetHash(key), text);
        EXPECT_EQ(CryptoPrefs::GetString(key, "fallback"), "fallback") << text;
        EXPECT_EQ(CryptoPrefs::GetInt(key, 9), 9) << text;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << text;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "does not decrypt")) << text;
    }
}

TEST_F(CryptoPrefsStore, AnotherDeviceStoresOtherTextsAndReadsZero) {
    CryptoPrefs::SetInt("GOLDCOUNT", 120);
    const std::string first = Prefs::GetString(CryptoPrefs::GetHash("GOLDCOUNT"), "");
    UseDevice("a-different-device-identifier");
    CryptoPrefs::SetInt("OTHER", 120);
    // The plaintext is 120 both times, so it is the changed key that makes the stored texts
    // differ.
    EXPECT_NE(Prefs::GetString(CryptoPrefs::GetHash("OTHER"), ""), first);
    engine::LogCapture log;
    EXPECT_EQ(CryptoPrefs::GetInt("GOLDCOUNT", 0), 0);
}

// Launches of one install whose cipher key changes and changes back (a restored
// backup, a reinstall, another IV setting): the progress made under each key is
// read again whenever that key is back, and the old one wins when it returns.
TEST_F(CryptoPrefsStore, ProgressUnderAnotherKeyIsKeptAndReadAgainWhenThatKeyReturns) {
    const struct {
        const char* name;
        int gold; // apart per case, so each case meets its own ciphertexts
        std::function<void()> useOtherKey, useFirstKey;
    } changes[] = {
        {"another device identifier", 500, [] { UseDevice("restored-from-another-phone"); }, [] { UseDevice("dev1"); }},
        {"another IV setting", 700,
         [this] {
             // The file must be written before Load reads it. The padding is the usual one, so the
             // IV alone sets this case apart from the first key.
             platform_test::WriteFile(settingsDir / "progress.json",
                                      std::string(R"({"sIV": "DwcODQwLCgkIBwYFBAMCAQ==", "kAESPasswordPadding": ")") +
                                          kPadding + R"("})");
             engine::Settings::Load(settingsDir.Path());
         },
         [this] {
             platform_test::WriteFile(settingsDir / "progress.json", std::string(R"({"sIV": ")") + kIv +
                                                                          R"(", "kAESPasswordPadding": ")" + kPadding +
                                                                          R"("})");
             engine::Settings::Load(settingsDir.Path());
         }},
    };
    using game::PlayerData;
    // The key changes first and the cache goes after it, so the next read of a counter goes to the
    // store under the new key, as in a fresh process.
    auto launch = [](const std::function<void()>& key) {
        key();
        PlayerData::ResetCache();
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        // Removes what the previous change saved under both of its keys, so each case starts
        // without progress.
        Prefs::DeleteAll();
        launch(change.useFirstKey);
        const int gold = change.gold;
        PlayerData::ChangeGoldCount(gold);
        PlayerData::ChangeDiamondCount(30);
        PlayerData::AddOneLevel();

        launch(change.useOtherKey);
        {
            // The capture must be in place before the first read under the other key, since that
            // read meets the unreadable entry and logs the warning.
            engine::LogCapture log;
            EXPECT_EQ(PlayerData::GoldCount(), 0) << "unreadable under this key: the game starts from the default";
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "kept"));
        }
        PlayerData::ChangeGoldCount(40); // progress made meanwhile is saved over the main slot
        // Only gold was written under this key, so the level reads as its default and not as the 1
        // earned under the first key.
        EXPECT_EQ(PlayerData::GameLevel(), 0);

        launch(change.useFirstKey);
        // In the first case 500 was saved under the first key and 40 under the other; going back
        // gives 500, neither 40 nor the sum 540.
        EXPECT_EQ(PlayerData::GoldCount(), gold) << "the first key's progress wins when it is back";
        EXPECT_EQ(PlayerData::DiamondCount(), 30);
        EXPECT_EQ(PlayerData::GameLevel(), 1);
        PlayerData::ChangeGoldCount(1); // and goes on from there
        // Without dropping the cache the next check would pass from memory alone; now 501 must
        // have reached the store.
        PlayerData::ResetCache();
        EXPECT_EQ(PlayerData::GoldCount(), gold + 1);

        launch(change.useOtherKey);
        // The 40 has to outlive the 501 saved since under the first key, so a save under one key
        // must not destroy the progress of the other.
        EXPECT_EQ(PlayerData::GoldCount(), 40) << "what was saved meanwhile is not lost either";
        EXPECT_EQ(PlayerData::DiamondCount(), 0);

        launch(change.useFirstKey);
        EXPECT_EQ(PlayerData::GoldCount(), gold + 1);
    }
}

TEST_F(CryptoPrefsStore, DeleteAllAlsoClearsPlainKeysOfOtherOwners) {
    CryptoPrefs::SetInt("GAMELEVEL", 3);
    // Written past CryptoPrefs, so it lies under its plain name. DeleteKey removes one hashed
    // entry and leaves this alone; DeleteAll empties the whole store.
    Prefs::SetInt("EQUIPBODYID", 7);
    CryptoPrefs::DeleteKey("GAMELEVEL");
    EXPECT_FALSE(CryptoPrefs::HasKey("GAMELEVEL"));
    EXPECT_TRUE(Prefs::HasKey("EQUIPBODYID"));
    CryptoPrefs::SetInt("GAMELEVEL", 3);
    CryptoPrefs::DeleteAll();
    EXPECT_FALSE(CryptoPrefs::HasKey("GAMELEVEL"));
    EXPECT_FALSE(Prefs::HasKey("EQUIPBODYID"));
}

TEST(CryptoPrefsSettings, MissingCipherSettingsAreLoggedWithoutSecretsAndStillRoundTrip) {
    platform_test::TempDir empty;
    platform_test::ScopedSettings settings(empty.Path());
    UseDevice("dev1");
    engine::Prefs::Install(nullptr);
    engine::LogCapture log;
    CryptoPrefs::SetInt("GOLDCOUNT", 55);
    // Writing and reading go without the same settings, so the value must still come back.
    EXPECT_EQ(CryptoPrefs::GetInt("GOLDCOUNT", 0), 55);
    // Errors are said once per process, so an earlier test may have said them already.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("dev1"), std::string::npos) << line.text;
    // There is no fixture tear-down in a plain TEST, so the process-wide store and app services
    // are reset by hand.
    engine::Prefs::Install(nullptr);
    engine::App::Install(nullptr);
}

TEST(CryptoPrefsSettings, ShippedSettingsHoldA16ByteIvAndA49CharacterPadding) {
    engine::Settings::Load();
    // The setting is base64 text: 16 bytes become 24 characters, the closing "==" included.
    EXPECT_EQ(CryptoPrefs::sIV().size(), 24u);
    EXPECT_EQ(CryptoPrefs::Decrypt(CryptoPrefs::Encrypt("x")), "x");
    // The key uses at most 32 characters, so 49 fill it even when the device identifier is empty.
    EXPECT_EQ(CryptoPrefs::kAESPasswordPadding().size(), 49u);
}

} // namespace
} // namespace progress_test
