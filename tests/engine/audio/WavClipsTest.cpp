/*
 * Builds small WAV files byte by byte, writes them to a temporary folder and reads them back
 * through the engine. Wav lays out the header and chunks, Write puts the bytes on disk, and
 * ReadWavClip turns one file into a clip or an error text. LoadWavClips does the same for a
 * folder, leaving out what it cannot read. The fixture gives each test a folder of its own and
 * removes it afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/WavClips.h"

namespace {

// A RIFF WAVE file: a fmt chunk of that format and the data bytes, an extra chunk before them.
std::vector<unsigned char> Wav(int format, int channels, int rate, int bits,
                               const std::vector<unsigned char>& data) {
    std::vector<unsigned char> out;
    // Appends the low byte first, as RIFF numbers are stored: put(22050, 4) adds 22 56 00 00 in
    // hex.
    const auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<unsigned char>(value >> (8 * i)));
        }
    };
    const auto tag = [&out](const char* name) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<unsigned char>(name[i]));
        }
    };
    tag("RIFF");
    put(0, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(static_cast<std::uint32_t>(format), 2);
    put(static_cast<std::uint32_t>(channels), 2);
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    put(static_cast<std::uint32_t>(channels * bits / 8), 2);
    put(static_cast<std::uint32_t>(bits), 2);
    tag("LIST");
    // The size says 3 but tag writes four bytes: the literal's ending zero serves as the pad byte
    // RIFF wants after an odd chunk. A reader that moved on by the size alone would look for the
    // data chunk one byte early.
    put(3, 4);
    tag("abc");  // an odd length, padded
    tag("data");
    put(static_cast<std::uint32_t>(data.size()), 4);
    for (unsigned char byte : data) {
        out.push_back(byte);
    }
    // The RIFF size can be filled in only once all chunks are written. It leaves out the first 8
    // bytes, the tag and the size field itself, and replaces the zero put at offset 4.
    const auto riff = static_cast<std::uint32_t>(out.size() - 8);
    std::memcpy(out.data() + 4, &riff, 4);
    return out;
}

class WavClipsTest : public testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("wav-clips-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Files left by a run that ended before TearDown would otherwise be picked up, which
        // matters most to the test that loads the whole folder.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path Write(const std::string& name, const std::vector<unsigned char>& bytes) const {
        const std::filesystem::path path = folder / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the caller opens the path for reading.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::filesystem::path folder;
};

TEST_F(WavClipsTest, EverySampleFormatReadsAsMonoAtTheFilesRate) {
    const float half = 16384.0f / 32768.0f;
    std::vector<unsigned char> floats(8);
    const float samples[2] = {0.25f, -0.75f};
    std::memcpy(floats.data(), samples, sizeof(samples));
    struct Case {
        const char* name;
        std::vector<unsigned char> file;
        std::vector<float> expected;
    };
    // Low bytes come first: 00 40 is 0x4000, 16384 / 32768 = 0.5, and 00 C0 is -0.5. The stereo
    // case averages 0.5 and 0 to 0.25. 8-bit samples are unsigned around 0x80, so 0xC0 gives (192
    // - 128) / 128 = 0.5. In 24 bits, 0xC00000 is -4194304 / 8388608 = -0.5.
    const std::vector<Case> cases = {
        {"16-bit mono", Wav(1, 1, 22050, 16, {0x00, 0x40, 0x00, 0xC0}), {half, -half}},
        {"16-bit stereo averaged", Wav(1, 2, 22050, 16, {0x00, 0x40, 0x00, 0x00}), {half / 2}},
        {"8-bit", Wav(1, 1, 22050, 8, {0xC0, 0x80}), {0.5f, 0.0f}},
        {"24-bit", Wav(1, 1, 22050, 24, {0x00, 0x00, 0xC0}), {-0.5f}},
        {"32-bit float", Wav(3, 1, 22050, 32, floats), {0.25f, -0.75f}},
    };
    for (const Case& test : cases) {
        std::string error;
        const auto clip = engine::ReadWavClip(Write("case.wav", test.file), "hit", &error);
        ASSERT_TRUE(clip.has_value()) << test.name << ": " << error;
        EXPECT_EQ(clip->Name(), "hit");
        EXPECT_EQ(clip->SampleRate(), 22050) << test.name;
        // Exact comparison works because each expected value is a sum of a few powers of two,
        // which a float holds without rounding.
        EXPECT_EQ(clip->Samples(), test.expected) << test.name;
    }
}

TEST_F(WavClipsTest, AFileWeCannotReadNamesItselfAndWhy) {
    std::vector<unsigned char> noData = Wav(1, 1, 22050, 16, {});
    noData.resize(noData.size() - 8);  // drops the data chunk's header
    struct Case {
        const char* name;
        std::vector<unsigned char> file;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF WAVE file"},
        {"adpcm", Wav(2, 1, 22050, 4, {0x00, 0x00}), "format 2"},
        {"no data", noData, "no data chunk"},
        {"no channels", Wav(1, 0, 22050, 16, {0x00, 0x00}), "0 channels"},
        {"empty data", Wav(1, 1, 22050, 16, {}), "no samples"},
    };
    for (const Case& test : cases) {
        const std::filesystem::path path = Write("bad.wav", test.file);
        std::string error;
        EXPECT_FALSE(engine::ReadWavClip(path, "bad", &error).has_value()) << test.name;
        // The error must hold the full path and the reason, but both are looked for as substrings,
        // so the wording around them is free to change.
        EXPECT_NE(error.find(path.string()), std::string::npos) << test.name << ": " << error;
        EXPECT_NE(error.find(test.reason), std::string::npos) << test.name << ": " << error;
    }
}

TEST_F(WavClipsTest, AFolderGivesItsGoodClipsInNameOrder) {
    // "win" is written before "buy" so that the order checked below has to come from the loader.
    // The truncated WAV and the text file must be left out without costing the good clips.
    Write("win.wav", Wav(1, 1, 44100, 16, {0x00, 0x40}));
    Write("broken.wav", {'R', 'I', 'F', 'F'});
    Write("buy.wav", Wav(1, 1, 44100, 16, {0x00, 0x40}));
    Write("notes.txt", {'x'});
    const std::vector<engine::AudioClip> clips = engine::LoadWavClips(folder.string());
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].Name(), "buy");
    EXPECT_EQ(clips[1].Name(), "win");
    // A folder that does not exist gives an empty list rather than an exception.
    EXPECT_TRUE(engine::LoadWavClips((folder / "missing").string()).empty());
}

}  // namespace
