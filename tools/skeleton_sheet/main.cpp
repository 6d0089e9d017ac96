// Draws chosen animations of a built skeleton as a sheet of frames, one row per animation,
// so the art and the motion can be looked at without playing the game:
//
//   pimbo_skeleton_sheet CONTENT_DIR Skeletons/Hand OUT.png idle,hold,click [FRAMES]
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/runtime/main_loop.h"
#include "platform/skeleton/skeleton_renderer.h"

namespace {

// Side of one square cell in pixels; six frames of two animations make an image of 1320 by 440.
constexpr int kCell = 220;

// Empty parts between commas are kept, but a trailing comma adds none: "a,,b" gives three parts
// and "a," gives one.
std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> parts;
  std::stringstream in(list);
  for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
  return parts;
}

/// The setup pose's bounds in skeleton units.
engine::Rect SetupBounds(const skeleton::Skeleton& posed) {
  // Starts inside out, so the first corner met replaces both limits.
  engine::Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
  for (const skeleton::Slot& slot : posed.Slots()) {
    if (slot.attachment == nullptr) continue;
    engine::Affine2 m = posed.Bones()[static_cast<size_t>(slot.data->bone)].world * slot.attachment->offset;
    const engine::Rect& l = slot.attachment->local;
    // All four corners are needed, because a rotated or mirrored bone can turn any of them into
    // the extreme one.
    for (engine::Vec2 corner : {engine::Vec2{l.x, l.y}, engine::Vec2{l.xMax(), l.yMax()},
                                engine::Vec2{l.x, l.yMax()}, engine::Vec2{l.xMax(), l.y}}) {
      engine::Vec2 p = m.Apply(corner);
      low = {std::min(low.x, p.x), std::min(low.y, p.y)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr
        << "usage: pimbo_skeleton_sheet CONTENT_DIR SKELETON OUT.png ANIMATION[,ANIMATION...] [FRAMES]\n";
    return 2;
  }
  const std::vector<std::string> animations = Split(argv[4]);
  // Text that is not a number reads as 0 and is raised to one frame.
  const int frames = argc > 5 ? std::max(1, std::atoi(argv[5])) : 6;
  engine::EngineContext engine;
  engine::Resources::SetContentRoot(argv[1]);
  const int rows = static_cast<int>(animations.size());
  if (!engine::Renderer::Init(true, frames * kCell, rows * kCell, "")) return 1;
  engine::MainLoop::InstallSystems();
  auto* camera = engine::World::CreateObject("Main Camera")->AddComponent<engine::Camera>();
  camera->backgroundColor = {0.72f, 0.86f, 0.96f, 1};
  const auto* data = engine::Resources::Load<skeleton::SkeletonData>(argv[2]);
  if (data == nullptr) {
    std::cerr << argv[2] << ": no skeleton there (see the error above)\n";
    return 1;
  }
  // The rows share 10 world units of height, from y = 5 down to -5, so two rows give cells of 5
  // units.
  const float unitsPerCell = 10.0f / static_cast<float>(rows);
  const engine::Rect bounds = SetupBounds(skeleton::Skeleton(*data));
  // Room around the setup pose for the motion.
  const float scale = unitsPerCell * 0.7f / std::max(bounds.width, bounds.height);
  // The middle of the setup pose, which need not be the skeleton's origin; it is subtracted,
  // scaled, when each frame is placed.
  const engine::Vec2 centre{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
  for (int row = 0; row < rows; ++row) {
    const skeleton::Animation* animation = data->FindAnimation(animations[static_cast<size_t>(row)]);
    if (animation == nullptr) {
      std::cerr << argv[2] << " has no animation " << animations[static_cast<size_t>(row)] << "\n";
      return 1;
    }
    // Each frame is an object of its own, posed once, so the whole sheet is a single scene.
    for (int frame = 0; frame < frames; ++frame) {
      auto* renderer =
          engine::World::CreateObject(animation->name)->AddComponent<skeleton::SkeletonRenderer>();
      renderer->scale = scale;
      renderer->SetSkeletonData(data);
      renderer->GetAnimationState()->SetAnimation(0, *animation, false);
      // Spreads the frames evenly over the animation with both ends included: six frames sample 0,
      // 1/5 and so on up to the full duration. A single frame divides by 1 and shows the start.
      renderer->GetAnimationState()->Update(animation->duration * static_cast<float>(frame) /
                                            static_cast<float>(frames - 1 > 0 ? frames - 1 : 1));
      // Cell centres, with the row centred on x = 0: six cells of 5 units run from -12.5 to 12.5.
      float x =
          (static_cast<float>(frame) + 0.5f) * unitsPerCell - static_cast<float>(frames) * unitsPerCell / 2;
      // Row 0 is at the top: with two rows the centres lie at 2.5 and -2.5.
      float y = 5 - (static_cast<float>(row) + 0.5f) * unitsPerCell;
      renderer->Owner()->SetPosition({x - centre.x * scale, y - centre.y * scale, 0});
    }
  }
  // Everything is already posed, so one step with no time added is enough, and it has to come
  // before the frame is saved.
  engine::MainLoop::Step(0);
  return engine::Renderer::SaveLastFrame(argv[3]) ? 0 : 1;
}
