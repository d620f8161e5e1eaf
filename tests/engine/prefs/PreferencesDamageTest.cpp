/*
 * Damages saved preference files in many ways and checks that the store notices, sets the damaged
 * file aside, warns once and carries on empty. SetUp saves a small good store and keeps its bytes.
 * The tests alter those bytes or write whole files, then hand them to ExpectRecoveredFrom, which
 * runs the cycle of load, backup and new save. Forge gives a body a matching size and checksum, so
 * a body forged with the default version can only be refused for its content.
 */
#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "tests/engine/prefs/PrefsTestSupport.h"

namespace Engine {
namespace {

using Testing::LogRecorder;
using Testing::ReadBytes;
using Testing::ScratchFolder;
using Testing::WriteBytes;

// A header and body as the store writes them, but with any version and body.
std::string Forge(std::string_view aBody, int aVersion = PreferencesFormat::kVersion) {
    // The size counts the bytes of the body alone. The checksum is padded to eight lower-case hex
    // digits, which UpperCaseChecksum relies on when it steps back 8 from the newline.
    return fmt::format("PREFS {} {} {:08x}\n{}", aVersion, aBody.size(), PreferencesFormat::Crc32(aBody), aBody);
}

// A good file whose checksum is written with upper-case hex digits, which the store never writes.
std::string UpperCaseChecksum() {
    // Tries coins = 0, 1, 2 and so on until the checksum contains a letter. One made of decimal
    // digits only looks the same in either case and would leave the file valid.
    for (int coins = 0;; ++coins) {
        std::string bytes = Forge(fmt::format(R"({{"int":{{"coins":{}}},"float":{{}},"string":{{}}}})", coins));
        const std::size_t newline = bytes.find('\n');
        bool changed = false;
        // The checksum is the last field of the header, so its eight digits end just before the
        // first newline.
        for (std::size_t index = newline - 8; index < newline; ++index) {
            if (bytes[index] >= 'a' && bytes[index] <= 'f') {
                bytes[index] = static_cast<char>(bytes[index] - 'a' + 'A');
                changed = true;
            }
        }
        if (changed) return bytes;
    }
}

class PreferencesDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Preferences store(File());
        store.SetInt("coins", 1234);
        store.SetFloat("volume", 0.75f);
        store.SetString("rider", "Nova \xE2\x98\x85");
        ASSERT_TRUE(store.Save());
        _goodBytes = ReadBytes(File());
        // Drops anything logged while saving, so the tests count warnings from zero.
        _log.Clear();
    }

    std::filesystem::path File() const { return _folder.Path() / "prefs.dat"; }

    std::vector<std::filesystem::path> Backups() const { return _folder.FilesStartingWith("prefs.dat.damaged-"); }

    // The damaged bytes must be set aside unchanged, reported once, and the store must start empty
    // and save normally again.
    void ExpectRecoveredFrom(const std::string& aDamaged) {
        // The flip and cut tests call this many times in one folder, so the last round's backup
        // has to go or the count of one below would fail.
        for (const auto& backup : Backups()) std::filesystem::remove(backup);
        _log.Clear();
        WriteBytes(File(), aDamaged);

        Preferences store(File());
        EXPECT_FALSE(store.HasKey("coins"));
        EXPECT_FALSE(store.HasKey("volume"));
        EXPECT_FALSE(store.HasKey("rider"));
        ASSERT_EQ(_log.Warnings().size(), 1u);
        const std::string& warning = _log.Warnings()[0];
        EXPECT_NE(warning.find(File().string()), std::string::npos) << warning;
        EXPECT_NE(warning.find("damaged"), std::string::npos) << warning;
        const auto backups = Backups();
        ASSERT_EQ(backups.size(), 1u);
        EXPECT_NE(warning.find(backups[0].string()), std::string::npos) << warning;
        EXPECT_EQ(ReadBytes(backups[0]), aDamaged);
        // The damaged file must have been moved and not copied, so its old name stays free until
        // the next save.
        EXPECT_FALSE(std::filesystem::exists(File()));

        store.SetInt("coins", 1);
        ASSERT_TRUE(store.Save());
        // A second store reads the file afresh, so the value comes from disk. The count after it
        // shows that loading the new file added no warning.
        EXPECT_EQ(Preferences(File()).GetInt("coins"), 1);
        EXPECT_EQ(_log.Warnings().size(), 1u);
    }

    ScratchFolder _folder;
    LogRecorder _log;
    std::string _goodBytes;
};

TEST_F(PreferencesDamageTest, GoodFileLoadsWithoutWarning) {
    Preferences store(File());
    EXPECT_EQ(store.GetInt("coins"), 1234);
    EXPECT_EQ(store.GetFloat("volume"), 0.75f);
    EXPECT_EQ(store.GetString("rider"), "Nova \xE2\x98\x85");
    EXPECT_TRUE(_log.Warnings().empty());
    EXPECT_TRUE(Backups().empty());
}

TEST_F(PreferencesDamageTest, MissingFileIsAnEmptyStoreWithoutWarning) {
    std::filesystem::remove(File());
    Preferences store(File());
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_TRUE(_log.Warnings().empty());
    EXPECT_TRUE(Backups().empty());
}

TEST_F(PreferencesDamageTest, EveryFlippedByteIsDetected) {
    // The masks flip the lowest bit, switch the case of an ASCII letter ('a' xor 0x20 is 'A') and
    // invert all eight bits.
    for (const unsigned char mask : {0x01, 0x20, 0xFF}) {
        for (std::size_t position = 0; position < _goodBytes.size(); ++position) {
            SCOPED_TRACE(fmt::format("byte {} xor {:#04x}", position, mask));
            std::string damaged = _goodBytes;
            damaged[position] = static_cast<char>(damaged[position] ^ mask);
            ExpectRecoveredFrom(damaged);
            // A failed ASSERT leaves only the helper it is in, so the loop has to stop itself or
            // it would repeat the failure for each remaining byte.
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(PreferencesDamageTest, EveryTruncationIsDetected) {
    // Starts at 0, so an empty file counts as damaged while a missing one does not. It ends one
    // byte short of the full length, which would be the good file.
    for (std::size_t length = 0; length < _goodBytes.size(); ++length) {
        SCOPED_TRACE(fmt::format("cut to {} of {} bytes", length, _goodBytes.size()));
        ExpectRecoveredFrom(_goodBytes.substr(0, length));
        if (HasFatalFailure()) return;
    }
}

TEST_F(PreferencesDamageTest, MalformedFilesAreDetected) {
    std::string binary;
    // 131 is odd, so the formula runs through all 256 byte values before it repeats, and the 512
    // bytes hold each value twice. The result is the same on each run.
    for (int index = 0; index < 512; ++index) binary += static_cast<char>((index * 131 + 7) % 256);
    // The integer cases lie one step outside the 32-bit range of -2147483648 to 2147483647, and
    // 1e300 is far above the largest float, about 3.4e38.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"binary garbage", binary},
        {"zero bytes", std::string(64, '\0')},
        {"plain JSON without header", R"({"int":{"coins":5},"float":{},"string":{}})"},
        {"bytes appended", _goodBytes + "extra"},
        {"newer format version", Forge(R"({"int":{"coins":5},"float":{},"string":{}})", 2)},
        {"body is not JSON", Forge("coins = 5\n")},
        {"body is a JSON array", Forge("[1,2,3]")},
        {"section missing", Forge(R"({"int":{"coins":5},"float":{}})")},
        {"unknown section", Forge(R"({"int":{},"float":{},"string":{},"bool":{}})")},
        {"int out of range", Forge(R"({"int":{"coins":2147483648},"float":{},"string":{}})")},
        {"int below range", Forge(R"({"int":{"coins":-2147483649},"float":{},"string":{}})")},
        {"fraction as int", Forge(R"({"int":{"coins":1.5},"float":{},"string":{}})")},
        {"float out of range", Forge(R"({"int":{},"float":{"volume":1e300},"string":{}})")},
        {"word as float", Forge(R"({"int":{},"float":{"volume":"loud"},"string":{}})")},
        {"number as string", Forge(R"({"int":{},"float":{},"string":{"rider":5}})")},
        {"key with two types", Forge(R"({"int":{"coins":5},"float":{"coins":5.0},"string":{}})")},
        {"upper-case checksum", UpperCaseChecksum()},
    };
    // Unlike the flip and cut loops this one does not return early, so the remaining cases still
    // run after a failure.
    for (const auto& damage : cases) {
        SCOPED_TRACE(damage.name);
        ExpectRecoveredFrom(damage.bytes);
    }
}

TEST_F(PreferencesDamageTest, ForgedBodiesPassTheChecksumForTheCasesAbove) {
    // The malformed-file cases rely on Forge writing what the store itself accepts.
    WriteBytes(File(), Forge(R"({"int":{"coins":5},"float":{"volume":"inf"},"string":{"rider":"x"}})"));
    Preferences store(File());
    EXPECT_EQ(store.GetInt("coins"), 5);
    // Infinity is stored as the string "inf", since JSON has no number for it. A string in the
    // float section is therefore not wrong in itself, and "loud" above must be refused for what it
    // says.
    EXPECT_TRUE(std::isinf(store.GetFloat("volume")));
    EXPECT_EQ(store.GetString("rider"), "x");
    EXPECT_TRUE(_log.Warnings().empty());
}

TEST_F(PreferencesDamageTest, EachDamageKeepsItsOwnBackup) {
    // Constructing a store is enough to load the file and set it aside, so the second damage meets
    // a folder that already holds a backup.
    WriteBytes(File(), "first damage");
    { Preferences store(File()); }
    WriteBytes(File(), "second damage");
    { Preferences store(File()); }
    const auto backups = Backups();
    ASSERT_EQ(backups.size(), 2u);
    std::vector<std::string> contents{ReadBytes(backups[0]), ReadBytes(backups[1])};
    // Sorted because the order in which the backups are listed does not matter here.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damage", "second damage"}));
    EXPECT_EQ(_log.Warnings().size(), 2u);
}

TEST(PreferencesFormatTest, ChecksumIsStandardCrc32) {
    EXPECT_EQ(PreferencesFormat::Crc32(""), 0x00000000u);
    // 0xCBF43926 is the well-known check value of CRC-32 for these nine digits, so a wrong
    // polynomial, bit order or final inversion would show up here.
    EXPECT_EQ(PreferencesFormat::Crc32("123456789"), 0xCBF43926u);
}

} // namespace
} // namespace Engine
