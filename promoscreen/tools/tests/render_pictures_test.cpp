// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures of the intro as promoscreen-render writes them: the still parts of the picture,
// where the bars stand after n frames, and the scroller running a chosen message.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/vga/bios_font.h"

namespace {

#if defined(PROMOSCREEN_RENDER) && defined(PROMOSCREEN_EXE)
// A build for another architecture runs the renderer through its emulator (BBS_EMULATOR).
std::string Emulated(const std::string& program) {
  // An unset variable and an empty one both mean no emulator. Otherwise its text goes in front
  // with a space, so the shell that Render starts sees the emulator as the command and the
  // renderer as its argument.
  const char* emulator = std::getenv("BBS_EMULATOR");
  return emulator != nullptr && *emulator != '\0' ? std::string(emulator) + " " + program : program;
}
const std::string RENDER = Emulated(PROMOSCREEN_RENDER);
const std::string EXE = PROMOSCREEN_EXE;
const std::filesystem::path WORK = PICTURE_WORK_DIR;

using Rgb = std::array<std::uint8_t, 3>;

// Widens a 6-bit DAC value to 8 bits by repeating its top two bits at the bottom, so that the ends
// of the range map exactly: 0 stays 0, 63 gives 252 | 3 = 255, and 26 gives 104 | 1 = 105.
std::uint8_t Widen(unsigned v) { return static_cast<std::uint8_t>((v << 2) | (v >> 4)); }
Rgb Colour(unsigned r, unsigned g, unsigned b) { return {Widen(r), Widen(g), Widen(b)}; }

const Rgb BLACK = {0, 0, 0};
const Rgb WHITE = {255, 255, 255};

struct Picture {
  std::vector<std::uint8_t> rgb;
  // Rows are packed without padding, three bytes a pixel: At(1, 1) starts at byte (320 + 1) * 3 =
  // 963. There is no bounds check, so the tests assert that rgb is not empty before they ask for a
  // pixel.
  Rgb At(unsigned x, unsigned y) const {
    const std::size_t i = (std::size_t{y} * 320 + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// Returns a picture with empty rgb if the file cannot be opened or decoded, which callers must
// test for.
Picture ReadPng(const std::filesystem::path& path) {
  png_image image{};
  // libpng's simplified reader refuses an image structure whose version is not set before the
  // first call.
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
  EXPECT_EQ(image.width, 320u);
  EXPECT_EQ(image.height, 200u);
  // Looks at the format found in the file, which the next assignment replaces with the format
  // wanted for the pixels. The buffer size depends on that second format: 320 * 200 * 3 = 192000
  // bytes.
  EXPECT_EQ(image.format & PNG_FORMAT_FLAG_COLOR, PNG_FORMAT_FLAG_COLOR);
  image.format = PNG_FORMAT_RGB;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks for tightly packed rows, as At expects. A half-decoded picture is
  // thrown away, so it cannot pass for a real one.
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) picture.rgb.clear();
  return picture;
}

std::string FrameName(unsigned frame) {
  // %05u pads to at least five digits and never cuts: 7 gives frame-00007.png, 1000000 gives
  // frame-1000000.png. Ten digits, the most a 32-bit number has, still fit the buffer.
  char name[32];
  std::snprintf(name, sizeof name, "frame-%05u.png", frame);
  return name;
}

int Render(const std::string& arguments) {
  // The result is the status as std::system reports it, not a plain exit code, so callers only
  // compare it with 0.
  return std::system((RENDER + " " + arguments + " >/dev/null 2>&1").c_str());
}

// One rendering per test suite, shared by its tests.
class Rendered : public ::testing::Test {
 protected:
  static void RenderOnce(const std::string& name, const std::string& frames,
                         const std::string& extra) {
    // ctest runs each test in its own process, possibly at the same time.
    dir() = WORK / (name + "-" + std::to_string(getpid()));
    // Clears what an earlier process with the same number may have left; otherwise old frames
    // could satisfy the tests.
    std::filesystem::remove_all(dir());
    ASSERT_EQ(
        Render("--frames " + frames + " --out " + dir().string() + " --exe " + EXE + " " + extra),
        0);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir()); }
  // One directory for the whole class family, not one per derived suite. That works because
  // googletest runs the suites of a process one after another, and each sets it in SetUpTestSuite
  // before its tests and removes it afterwards.
  static std::filesystem::path& dir() {
    static std::filesystem::path d;
    return d;
  }
  static Picture Frame(unsigned n) { return ReadPng(dir() / FrameName(n)); }
};

// The top row of a bar at position p: sineTable[p] - 1.
unsigned BarTop(unsigned p) {
  // Position 7 gives 80 * sin(0.22) = 17.45, rounded to 17, plus 81 is 98, so the top row is 97.
  // Over a full turn the tops run from 0 (position 150) to 160 (position 50).
  return static_cast<unsigned>(std::lround(80.0 * std::sin(p * std::numbers::pi / 100.0)) + 81) - 1;
}
// Position of a bar lit in pass n (n >= 1), from its start position.
unsigned BarPosition(unsigned start, unsigned n) { return (start - 1 + n - 1) % 200 + 1; }

// Red, yellow, blue and green, in the same order as the two colour tables below. BarPosition keeps
// positions within 1 to 200: pass 1 gives the start itself, and so does pass 201.
const unsigned BAR_START[4] = {43, 7, 20, 30};
const std::array<Rgb, 4> BAR_BRIGHTEST = {Colour(63, 0, 3), Colour(63, 63, 0), Colour(3, 3, 63),
                                          Colour(3, 63, 3)};
const std::array<Rgb, 4> BAR_EDGE = {Colour(26, 0, 6), Colour(26, 26, 0), Colour(7, 7, 26),
                                     Colour(6, 26, 6)};

class StillPicture : public Rendered {
 protected:
  static void SetUpTestSuite() { RenderOnce("still", "0-1", ""); }
};

TEST_F(StillPicture, WritesOnePngPerFrameOfTheRange) {
  EXPECT_TRUE(std::filesystem::exists(dir() / "frame-00000.png"));
  EXPECT_TRUE(std::filesystem::exists(dir() / "frame-00001.png"));
  EXPECT_FALSE(std::filesystem::exists(dir() / "frame-00002.png"));
}

// 8-bit palette pictures (colour type 3) with all 256 DAC entries as PLTE.
TEST_F(StillPicture, FramesArePalettePngs) {
  std::ifstream file(dir() / "frame-00000.png", std::ios::binary);
  // The 8 bytes of PNG signature, the 25 of the IHDR chunk (length, type, 13 of data, checksum),
  // and the length and type of the chunk after it, which must be PLTE.
  std::vector<char> head(8 + 25 + 8);
  ASSERT_TRUE(file.read(head.data(), static_cast<std::streamsize>(head.size())));
  EXPECT_EQ(std::string(head.data() + 12, 4), "IHDR");
  EXPECT_EQ(head[8 + 8 + 8], 8) << "bit depth";
  EXPECT_EQ(head[8 + 8 + 9], 3) << "colour type";
  EXPECT_EQ(std::string(head.data() + 8 + 25 + 4, 4), "PLTE");
  // The lower two bytes of the big-endian chunk length: 768 is 3 * 256 + 0. The casts keep a byte
  // of 80h or more from counting as negative where char is signed.
  const auto size = static_cast<unsigned char>(head[8 + 25 + 2]) * 256 +
                    static_cast<unsigned char>(head[8 + 25 + 3]);
  EXPECT_EQ(size, 768) << "PLTE bytes";
}

TEST_F(StillPicture, TitleRowsShowEntry210PlusRow) {
  const Picture frame = Frame(0);
  ASSERT_FALSE(frame.rgb.empty());
  // Green rises by 2 a row but stands still once: rows 14 and 15 both give 28, and row 31 gives
  // 60.
  auto titleColour = [](unsigned r) { return Colour(63, r <= 14 ? 2 * r : 2 * r - 2, 3); };
  for (unsigned r = 0; r < 32; ++r) {
    unsigned own = 0;
    for (unsigned x = 0; x < 320; ++x) {
      const Rgb pixel = frame.At(x, 25 + r);
      own += pixel == titleColour(r);
      for (unsigned other = 0; other < 32; ++other) {
        // Rows 14 and 15 share a colour, so without this condition the assertion would fail on
        // their own pixels.
        if (titleColour(other) != titleColour(r)) {
          ASSERT_NE(pixel, titleColour(other)) << x << "," << r;
        }
      }
    }
    if (r < 28) {  // bitmap row 7 of the letters is empty
      EXPECT_GT(own, 0u) << "title row " << r;
    }
  }
  EXPECT_EQ(frame.At(0, 25), Colour(63, 0, 3));  // 'M' starts at x = 0
  EXPECT_EQ(frame.At(0, 39), frame.At(0, 40));   // entries 224 and 225 are the same colour
}

TEST_F(StillPicture, SloganIsWhiteOnRows100To107Only) {
  const Picture frame = Frame(0);
  ASSERT_FALSE(frame.rgb.empty());
  unsigned slogan = 0;
  // Stops above row 157, where the band starts; its inside is white too and would be counted.
  for (unsigned y = 0; y < 157; ++y) {
    for (unsigned x = 0; x < 320; ++x) {
      if (frame.At(x, y) == WHITE) {
        ASSERT_TRUE(y >= 100 && y <= 107 && x >= 4 && x <= 315) << x << "," << y;
        ++slogan;
      }
    }
  }
  EXPECT_GT(slogan, 300u);
}

TEST_F(StillPicture, BandAndBottomRows) {
  // One entry for two picture rows: row 157 takes entry 0 and row 186 takes entry (186 - 157) / 2
  // = 14. Rows 187 to 199 are black.
  const Rgb band[15] = {Colour(63, 0, 0),
                        Colour(53, 0, 0),
                        WHITE,
                        WHITE,
                        WHITE,
                        WHITE,
                        WHITE,
                        WHITE,
                        WHITE,
                        WHITE,
                        WHITE,
                        WHITE,
                        WHITE,
                        Colour(53, 0, 0),
                        Colour(63, 0, 0)};
  for (unsigned n : {0u, 1u}) {
    const Picture frame = Frame(n);
    ASSERT_FALSE(frame.rgb.empty());
    for (unsigned y = 157; y < 200; ++y)
      for (unsigned x = 0; x < 320; ++x) {
        if (y >= 165 && y <= 180) continue;  // the scroller
        ASSERT_EQ(frame.At(x, y), y <= 186 ? band[(y - 157) / 2] : BLACK)
            << n << ": " << x << "," << y;
      }
    // Holds for frame 1 as well: at its right edge the message column would be 1 - 1 - 0 = 0, and
    // the message begins at column 1.
    for (unsigned y = 165; y <= 180; ++y)  // the strip as the previous frame left it: plain
      for (unsigned x = 0; x < 320; ++x) ASSERT_EQ(frame.At(x, y), WHITE) << x << "," << y;
  }
}

TEST_F(StillPicture, BarsAreDarkBeforeTheFirstPass) {
  const Picture frame = Frame(0);
  ASSERT_FALSE(frame.rgb.empty());
  // Column 319 is clear of title and slogan, which is why the bar tests read their colours there.
  for (unsigned y = 0; y < 157; ++y) EXPECT_EQ(frame.At(319, y), BLACK) << y;
}

class MovingBars : public Rendered {
 protected:
  // 201 frames, so that frame 1 and the one 200 passes later are both there to compare.
  static void SetUpTestSuite() { RenderOnce("bars", "1-201", ""); }
};

// Frames where no two visible bars overlap: each bar's middle row is its brightest colour,
// its top and bottom rows the darkest, and the row above it is black.
TEST_F(MovingBars, EachBarStandsWhereItsPositionPutsIt) {
  for (unsigned n : {1u, 25u, 100u, 201u}) {
    const Picture frame = Frame(n);
    ASSERT_FALSE(frame.rgb.empty()) << n;
    unsigned tops[4];
    for (unsigned k = 0; k < 4; ++k) tops[k] = BarTop(BarPosition(BAR_START[k], n));
    for (unsigned k = 0; k < 4; ++k) {
      // A bar is 15 rows high and is only checked if its last row lies above the band at row 157.
      // In frame 1 the tops are 158, 97, 127 and 145, so red and green are left out and yellow and
      // blue are checked.
      bool clear = tops[k] + 14 < 157;
      // The distance must exceed 15 rows, one more than not overlapping needs: a bar exactly 15
      // rows higher would fill the row just above this one, which is expected to be black.
      for (unsigned other = 0; other < 4; ++other)
        if (other != k && tops[other] <= tops[k] + 15 && tops[k] <= tops[other] + 15) clear = false;
      if (!clear) continue;
      EXPECT_EQ(frame.At(319, tops[k] + 7), BAR_BRIGHTEST[k]) << "frame " << n << " bar " << k + 1;
      EXPECT_EQ(frame.At(319, tops[k]), BAR_EDGE[k]) << "frame " << n << " bar " << k + 1;
      EXPECT_EQ(frame.At(319, tops[k] + 14), BAR_EDGE[k]) << "frame " << n << " bar " << k + 1;
      // A bar at the very top has no row above it, and 0 - 1 would wrap around in unsigned
      // arithmetic.
      if (tops[k] > 0) {
        EXPECT_EQ(frame.At(319, tops[k] - 1), BLACK) << "frame " << n;
      }
    }
  }
}

TEST_F(MovingBars, BarsRepeatEvery200Frames) {
  const Picture first = Frame(1), later = Frame(201);
  ASSERT_FALSE(first.rgb.empty());
  ASSERT_FALSE(later.rgb.empty());
  for (unsigned y = 0; y < 157; ++y) EXPECT_EQ(first.At(319, y), later.At(319, y)) << y;
}

TEST_F(MovingBars, FirstFrameShowsYellowBlueAndGreenButNotRed) {
  const Picture frame = Frame(1);
  ASSERT_FALSE(frame.rgb.empty());
  EXPECT_EQ(frame.At(319, 97 + 7), BAR_BRIGHTEST[1]);   // sineTable[7] = 98
  EXPECT_EQ(frame.At(319, 127 + 7), BAR_BRIGHTEST[2]);  // sineTable[20] = 128
  // Green reaches down to row 159, behind the band, but its middle row 152 still shows. Red has
  // its top at row 158, so nothing of it can be seen.
  EXPECT_EQ(frame.At(319, 145 + 7), BAR_BRIGHTEST[3]);  // sineTable[30] = 146
  for (unsigned y = 0; y < 157; ++y) EXPECT_NE(frame.At(319, y), BAR_EDGE[0]) << y;
}

// In frame n, screen column x shows message column m = n - 1 - (319 - x), if m >= 1.
class ChosenMessage : public Rendered {
 protected:
  static void SetUpTestSuite() {
    const std::filesystem::path text = WORK / ("message-" + std::to_string(getpid()) + ".txt");
    std::filesystem::create_directories(WORK);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // renderer reads it. The line end must not count as a character, or the columns would repeat
    // after 32 and not 24.
    std::ofstream(text) << MESSAGE << "\n";
    // By frame 321 the message reaches the left edge (321 - 1 - 319 = 1), so at 400 every column
    // of the strip belongs to it.
    RenderOnce("message", "400-401", "--message " + text.string());
    std::filesystem::remove(text);
  }
  static constexpr const char* MESSAGE = "H!H";
};

TEST_F(ChosenMessage, TheStripScrollsTheMessageEndlessly) {
  // 'H' and '!' of the PC BIOS font.
  const std::array<std::uint8_t, 8> H = {0xCC, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0xCC, 0x00};
  const std::array<std::uint8_t, 8> BANG = {0x30, 0x78, 0x78, 0x30, 0x30, 0x00, 0x30, 0x00};
  for (unsigned n : {400u, 401u}) {
    const Picture frame = Frame(n);
    ASSERT_FALSE(frame.rgb.empty());
    for (unsigned x = 0; x < 320; ++x) {
      // Counted from 0 here. In frame 400 the right edge gives 398 % 24 = 14, column 6 of the '!',
      // and the left edge gives 79 % 24 = 7, the last column of the first H.
      const unsigned m = (n - 1 - (319 - x) - 1) % 24;  // columns repeat every 3 characters
      const auto& glyph = (m / 8 == 1) ? BANG : H;
      for (unsigned row = 0; row < 16; ++row) {
        // The highest bit is the leftmost column, and each font row covers two picture rows.
        const bool set = glyph[row / 2] & (0x80 >> (m % 8));
        ASSERT_EQ(frame.At(x, 165 + row), set ? BLACK : WHITE) << n << ": " << x << "," << row;
      }
    }
  }
}

// A UTF-8 message scrolls with the glyphs of its characters: u with diaeresis is byte FCh of the
// font, the smiling face byte 01h.
class Utf8Message : public Rendered {
 protected:
  static void SetUpTestSuite() {
    const std::filesystem::path text = WORK / ("utf8-" + std::to_string(getpid()) + ".txt");
    std::filesystem::create_directories(WORK);
    std::ofstream(text) << "\xC3\xBC\xE2\x98\xBA\n";  // "ü☺"
    RenderOnce("utf8", "400", "--message " + text.string());
    std::filesystem::remove(text);
  }
};

TEST_F(Utf8Message, ScrollsTheGlyphsOfItsCharacters) {
  const Picture frame = Frame(400);
  ASSERT_FALSE(frame.rgb.empty());
  for (unsigned x = 0; x < 320; ++x) {
    // Two characters make 16 columns. Were the five bytes of the file shown as they are, the strip
    // would repeat after 40 and this would fail.
    const unsigned m = (400 - 1 - (319 - x) - 1) % 16;
    const unsigned glyph = m / 8 == 0 ? 0xFC : 0x01;
    for (unsigned row = 0; row < 16; ++row) {
      const bool set = platform::BIOS_FONT_8X8[glyph * 8 + row / 2] & (0x80 >> (m % 8));
      ASSERT_EQ(frame.At(x, 165 + row), set ? BLACK : WHITE) << x << "," << row;
    }
  }
}

TEST(RendererErrors, BadArgumentsAndFilesFailClearly) {
  const std::filesystem::path dir = WORK / ("errors-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "two-lines.txt") << "one\ntwo\n";
  std::ofstream(dir / "not-promoscreen") << "just text";
  const std::string out = " --out " + (dir / "out").string();
  const std::string exe = " --exe " + EXE;
  // Each entry after the first spoils one thing: a reversed range, no destination, an executable
  // that is missing or is plain text, a message of two lines or none at all, and a destination
  // that is a file.
  const std::string cases[] = {
      "",
      "--frames 3-1" + out + exe,
      "--frames 0-1" + exe,
      "--frames 0-1" + out + " --exe " + (dir / "missing").string(),
      "--frames 0-1" + out + " --exe " + (dir / "not-promoscreen").string(),
      "--frames 0-1" + out + exe + " --message " + (dir / "two-lines.txt").string(),
      "--frames 0-1" + out + exe + " --message " + (dir / "missing.txt").string(),
      "--frames 0-1 --out " + (dir / "two-lines.txt").string() + exe};
  for (const std::string& arguments : cases) EXPECT_NE(Render(arguments), 0) << arguments;
  // The refusals must come before any picture is written to the output directory they share.
  EXPECT_FALSE(std::filesystem::exists(dir / "out" / "frame-00000.png"));
  std::filesystem::remove_all(dir);
}

#else
// Keeps the test program from being empty in such a build and reports the gap as skipped, not as
// passed.
TEST(Pictures, NeedThePromoscreenExecutable) { GTEST_SKIP() << "promoscreen is not built"; }
#endif

}  // namespace
