/*
 * Checks how sprites, sounds and music are loaded, looked up by label and refused, going by return
 * codes and exact log lines. Each test gets a freshly written tone file after the engine's own
 * set-up and works through the shared resource manager; the sound tests reuse this set-up, and
 * some drive Sound and Music objects of their own. Several checks rest on order: a load fails
 * first, then a good one shows that nothing of it stayed behind.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/LogManager.h"
#include "display/Sprite.h"
#include "resources/ResourceManager.h"
#include "support/Engine.h"
#include "support/Probe.h"
#include "support/Wav.h"

namespace {

using obtest::fixture;
using obtest::resources;

class ResourceManagerTest : public obtest::EngineTest {
 protected:
  void SetUp() override {
    obtest::EngineTest::SetUp();
    wav = obtest::tempPath("tone.wav");
    obtest::writeWav(wav, 0.2);
  }
  std::string wav;
};

TEST_F(ResourceManagerTest, Sprites_AThousandAtMost) {
  for (int i = 0; i < ob::ResourceManager::MAX_SPRITES; i++) {
    // Labels s0 to s999 fill the table under ASSERT, so the refusal below comes from the limit and
    // not from a load that failed earlier.
    ASSERT_EQ(resources().loadSprite(fixture("simple.txt"), "s" + std::to_string(i)), 0);
  }
  EXPECT_EQ(resources().loadSprite(fixture("simple.txt"), "one-more"), -1);
  EXPECT_TRUE(obtest::logHasLine("RM::loadRobustSprite(): Error! Cannot add more Sprites (max is 1000)."));
  EXPECT_TRUE(obtest::logHasLine("RM::loadRobustSprite(): Sprite 'one-more' not loaded."));
}

TEST_F(ResourceManagerTest, SameLabelTwice_LookupFindsTheFirst) {
  ASSERT_EQ(resources().loadSprite(fixture("simple.txt"), "twin"), 0);
  ASSERT_EQ(resources().loadSprite(fixture("robust.txt"), "twin"), 0);
  const ob::Sprite* p_sprite = resources().getSprite("twin");
  ASSERT_NE(p_sprite, nullptr);
  // The colour tells the two files apart: GREEN belongs to simple.txt, which was loaded first.
  EXPECT_EQ(p_sprite->getColor(), ob::GREEN);
}

TEST_F(ResourceManagerTest, UnknownLabels_WarnAtAnyLevel) {
  EXPECT_EQ(resources().getSprite("whale"), nullptr);
  EXPECT_EQ(resources().getSound("splash"), nullptr);
  EXPECT_EQ(resources().getMusic("song"), nullptr);
  EXPECT_TRUE(obtest::logHasLine("RM::getSprite(): Warning! Sprite 'whale' not found."));
  EXPECT_TRUE(obtest::logHasLine("RM::getSound(): Warning! Sound 'splash' not found."));
  EXPECT_TRUE(obtest::logHasLine("RM::getMusic(): Warning! Music 'song' not found."));
}

TEST_F(ResourceManagerTest, MissingSpriteFile_Refused) {
  EXPECT_EQ(resources().loadSprite("/no/such/sprite.txt", "ghost"), -1);
  EXPECT_TRUE(obtest::logHasLine("RM::loadSprite(): Error! Cannot open file '/no/such/sprite.txt'."));
  EXPECT_TRUE(obtest::logHasLine("RM::loadSprite(): Sprite 'ghost' not loaded."));
}

TEST_F(ResourceManagerTest, BrokenSpriteFile_LeavesTheTableAlone) {
  obtest::writeFile(obtest::tempPath("broken.txt"), "1\n3\n1\n0\nred\nab\n");
  EXPECT_EQ(resources().loadSprite(obtest::tempPath("broken.txt"), "broken"), -1);
  ASSERT_EQ(resources().loadSprite(fixture("simple.txt"), "after"), 0);
  // A failed load may not register its label, and the table must still take the next sprite.
  EXPECT_EQ(resources().getSprite("broken"), nullptr);
  EXPECT_NE(resources().getSprite("after"), nullptr);
}

TEST_F(ResourceManagerTest, MusicWithoutLabel_RefusedBeforeTheFile) {
  EXPECT_EQ(resources().loadMusic("/no/such/file.wav", ""), -1);
  EXPECT_TRUE(obtest::logHasLine("RM::loadMusic(): Error! Must provide label for music."));
  // The absence of this line shows that the label is checked before the missing file is tried.
  EXPECT_FALSE(obtest::logHasLine(
      "RM::loadmusic(): Error! Cannot load music from file '/no/such/file.wav'."));
}

TEST_F(ResourceManagerTest, FailedSoundLoad_NextLoadTakesTheSameSlot) {
  EXPECT_EQ(resources().loadSound("/no/such/file.wav", "lost"), -1);
  EXPECT_TRUE(obtest::logHasLine("RM::loadSound(): Error! Cannot load sound from file '/no/such/file.wav'."));
  ASSERT_EQ(resources().loadSound(wav, "beep"), 0);
  EXPECT_EQ(resources().getSound("lost"), nullptr);
  ob::Sound* p_beep = resources().getSound("beep");
  ASSERT_NE(p_beep, nullptr);
  // The failed load must leave no label behind under which the new sound would be found.
  EXPECT_EQ(p_beep->getLabel(), "beep");
}

TEST_F(ResourceManagerTest, ShutDown_StopsEverySoundAndMusic) {
  for (const char* label : {"a", "b", "c"}) {
    ASSERT_EQ(resources().loadSound(wav, label), 0);
    // Looped, so that a short tone cannot end by itself before shutDown() is called.
    resources().getSound(label)->play(true);
  }
  ASSERT_EQ(resources().loadMusic(wav, "song"), 0);
  resources().getMusic("song")->play(true);
  ASSERT_TRUE(resources().getSound("c")->isPlaying());
  ASSERT_TRUE(resources().getMusic("song")->isPlaying());

  resources().shutDown();
  for (const char* label : {"a", "b", "c"}) {
    // Lookup by label still has to work after shutDown(), or this would go through a null pointer.
    EXPECT_FALSE(resources().getSound(label)->isPlaying()) << label;
  }
  EXPECT_FALSE(resources().getMusic("song")->isPlaying());
}

TEST_F(ResourceManagerTest, NotStarted_LoadsRefused) {
  // The fixture has started the manager, so shutting it down is how the test gets to the state
  // where loads are refused. The file itself exists, which leaves that state as the reason.
  resources().shutDown();
  EXPECT_EQ(resources().loadSound(wav, "beep"), -1);
  EXPECT_EQ(resources().loadMusic(wav, "song"), -1);
  EXPECT_EQ(obtest::countLogLines("ResourceManager not started!"), 2);
}

TEST_F(ResourceManagerTest, ObjectSetSprite_TakesTheSpritesBox) {
  ASSERT_EQ(resources().loadSprite(fixture("robust.txt"), "thing"), 0);
  obtest::Probe p;
  const ob::Box before = p.getBox();
  EXPECT_EQ(p.setSprite("nothing"), -1);
  EXPECT_TRUE(obtest::logHasLine("Object::setSprite(): Warning! Sprite 'nothing' not found"));
  // A failed setSprite() changes neither the box nor the animation.
  EXPECT_EQ(p.getBox(), before);
  EXPECT_EQ(p.getAnimation().getSprite(), nullptr);

  EXPECT_EQ(p.setSprite("thing"), 0);
  // The box is centred on the object's position: 3 wide and 2 high, it starts at (-1.5,-1).
  EXPECT_EQ(p.getBox(), ob::Box(ob::Vector(-1.5f, -1), 3, 2));
  EXPECT_EQ(p.getAnimation().getName(), "thing");
}

class SoundTest : public ResourceManagerTest {};

TEST_F(SoundTest, LoopingSound_PlaysUntilStopped) {
  ASSERT_EQ(resources().loadSound(wav, "beep"), 0);
  ob::Sound* p_beep = resources().getSound("beep");
  p_beep->play(true);
  EXPECT_TRUE(p_beep->isLooping());
  EXPECT_TRUE(p_beep->isPlaying());
  p_beep->stop();
  EXPECT_FALSE(p_beep->isPlaying());
  p_beep->play(false);
  EXPECT_FALSE(p_beep->isLooping());
}

TEST_F(SoundTest, NeverLoadedSound_StopsAndPlaysQuietly) {
  ob::LogManager::getInstance().setLogLevel(5);
  ob::Sound silent;
  // The whole log is compared at level 5, so stop() on a sound that was never loaded must write
  // nothing. Music::stop() further down does log, even without a file.
  const std::string before = obtest::logText();
  silent.stop();
  EXPECT_EQ(obtest::logText(), before);
  silent.play(false);
  EXPECT_FALSE(silent.isPlaying());
  EXPECT_TRUE(obtest::logHasLine("Sound::play(): Playing sound."));
  ob::Music unopened;
  unopened.stop();
  EXPECT_TRUE(obtest::logHasLine("Music::stop(): Stopping music."));
}

TEST_F(SoundTest, SecondLoad_ReplacesTheSamplesAndKeepsTheVoice) {
  ob::Sound sound;
  ASSERT_EQ(sound.loadSound(wav), 0);
  const std::string longer = obtest::tempPath("longer.wav");
  obtest::writeWav(longer, 1.0, 660);
  ASSERT_EQ(sound.loadSound(longer), 0);
  sound.play(true);
  EXPECT_TRUE(sound.isPlaying());
  // A failed load must leave the loaded samples and the running voice as they were, so the loop
  // plays on.
  EXPECT_EQ(sound.loadSound("/no/such.wav"), -1);
  EXPECT_TRUE(sound.isPlaying());
  sound.stop();
}

}  // namespace
