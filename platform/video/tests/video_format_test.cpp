// SPDX-License-Identifier: GPL-2.0-or-later
// The kind of animation a file name asks for, and its default enlargement.
#include "platform/video/video_format.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace platform {
namespace {

// Runs ContainerOfFile over names it must accept, in mixed case and with further dots in the
// folder or the name, then over names it must refuse with a message listing the known extensions.
// The default scales are checked last.
TEST(VideoFormat, TheExtensionChoosesTheContainer) {
  const std::map<std::string, VideoContainer> known = {{"intro.apng", VideoContainer::Apng},
                                                       {"out/intro.webm", VideoContainer::Webm},
                                                       {"INTRO.MP4", VideoContainer::Mp4},
                                                       {"a.b/c.Mp4", VideoContainer::Mp4},
                                                       {"../x.tar.apng", VideoContainer::Apng}};
  for (const auto& [name, container] : known) {
    const auto found = ContainerOfFile(name);
    ASSERT_TRUE(found) << name << ": " << found.Why();
    EXPECT_EQ(*found, container) << name;
  }
  // Near misses: "apng" has no dot, "intro.mp4." has nothing after its last one, and in
  // "dir.mp4/intro" and ".webm/x" the dot belongs to a folder.
  for (const std::string name :
       {"intro.gif", "intro", "apng", "dir.mp4/intro", "intro.mp4.", ".webm/x"}) {
    const auto found = ContainerOfFile(name);
    EXPECT_FALSE(found) << name;
    EXPECT_NE(found.Why().find(".apng, .webm or .mp4"), std::string::npos) << found.Why();
  }
  EXPECT_EQ(DefaultScale(VideoContainer::Apng), 1u);
  EXPECT_EQ(DefaultScale(VideoContainer::Webm), 4u);
  EXPECT_EQ(DefaultScale(VideoContainer::Mp4), 4u);
}

}  // namespace
}  // namespace platform
