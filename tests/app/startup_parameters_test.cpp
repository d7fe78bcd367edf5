/*
 * Checks how the startup arguments are read and how a -Pos: value places the window.
 * ReadStartupParameters runs over a table of argument lists. Each case expects the first argument
 * as the installer, and -Pos:, -WDir: and -ForceLoad read only as the second, third and fourth
 * arguments, in that letter case. PlaceByPosValue runs over one saved rectangle with a list of
 * values.
 */
#include <gtest/gtest.h>

#include "app/startup_parameters.h"

using namespace tavrix;

namespace {

struct ParamCase {
  const char* name;
  std::vector<std::string> args;
  std::optional<std::string> pos, workFolder;
  bool forceLoad;
};

// In "x-Pos:1;2;3;4;" the value starts after as many characters as "-Pos:" has, five, giving
// ":1;2;3;4;"; "[-WDir:]/w/" loses six and gives ":]/w/". An empty value is still present, as "".
const ParamCase kParamCases[] = {
    {"Nothing", {}, {}, {}, false},
    {"InstallerOnly", {"/in/setup.exe"}, {}, {}, false},
    {"AllFour",
     {"/w/TTO/setup.exe", "-Pos:10;20;800;600;", "-WDir:/tmp/Tavrix/x/", "-ForceLoad"},
     "10;20;800;600;", "/tmp/Tavrix/x/", true},
    {"ForceLoadInPositionTwoOrThree", {"a.exe", "-ForceLoad", "-ForceLoad"}, {}, {}, false},
    {"PosInPositionThree", {"a.exe", "x", "-Pos:1;2;3;4;"}, {}, {}, false},
    {"KeywordAnywhereValueAfterFirstCharacters", {"a.exe", "x-Pos:1;2;3;4;", "[-WDir:]/w/"},
     ":1;2;3;4;", ":]/w/", false},
    {"LetterCaseCounts", {"a.exe", "-pos:1;2;3;4;", "-wdir:/w/", "-forceload"}, {}, {}, false},
    {"EmptyValues", {"a.exe", "-Pos:", "-WDir:"}, "", "", false},
};

class Parameters : public ::testing::TestWithParam<ParamCase> {};

TEST_P(Parameters, AreRecognisedOnlyInTheirPosition) {
  const ParamCase& c = GetParam();
  StartupParameters p = ReadStartupParameters(c.args);
  EXPECT_EQ(p.installer, c.args.empty() ? "" : c.args[0]);
  EXPECT_EQ(p.posValue, c.pos);
  EXPECT_EQ(p.workFolder, c.workFolder);
  EXPECT_EQ(p.forceLoad, c.forceLoad);
}

INSTANTIATE_TEST_SUITE_P(Table, Parameters, ::testing::ValuesIn(kParamCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PosParameter, MovesOnlyAWindowThatIsWithinTwentyPixels) {
  const WindowRect saved{100, 200, 640, 480};
  struct Case {
    const char* value;
    std::optional<WindowRect> placed;
  };
  // A value is taken when its x and y each differ from the saved ones by less than 20. The window
  // then goes 20 pixels right and down of the value's point and takes the value's size, as when
  // 81;219 gives 101;239.
  const Case cases[] = {
      {"100;200;800;600;", WindowRect{120, 220, 800, 600}},  // same place: 20 right and down
      {"81;219;800;600;", WindowRect{101, 239, 800, 600}},
      {"80;200;800;600;", std::nullopt},  // 20 away is outside
      {"100;220;800;600;", std::nullopt},
      {"500;500;800;600;", std::nullopt},
      {"100;200;800;600", WindowRect{120, 220, 800, 600}},  // no closing ";"
      {"100;200;800;", std::nullopt},                       // three numbers
      {"100;200;8x0;600;", std::nullopt},
      {"100; 200;800;600;", std::nullopt},
      {"", std::nullopt},
      {"-90;190;1;1;", std::nullopt},
      {"99;-0181;1;1;", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlaceByPosValue(c.value, saved), c.placed) << c.value;
  }
  // Negative numbers are read: -5;-5 lies 5 from 0;0 and lands at 15;15.
  EXPECT_EQ(PlaceByPosValue("-5;-5;10;10;", WindowRect{0, 0, 1, 1}), (WindowRect{15, 15, 10, 10}));
}

}  // namespace
