/*
 * Steps pooled tween and sequence nodes through time. Update walks the free-running roots and
 * tries the quick step for each; when that declines, Goto handles start, loop ends and completion,
 * and Render either applies a property or moves a sequence's steps, which come back through Goto.
 * Callbacks may kill nodes at many points, so code that runs them notes the generation first and
 * checks it afterwards. Killed slots gather in a list and return to the pool only when the busy
 * count is back at zero.
 */
#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tween {

using detail::kNoParent;
using detail::Node;
using detail::NodeKind;
using detail::NodeState;

namespace {

// The manager Instance() returns; the engine context that owns it installs it.
TweenManager* installed = nullptr;

// Times are kept in double; a step counts as reached within this margin, so a 0.5 s tween
// ends on the 30th frame at 60 Hz whichever way the frame times were rounded.
constexpr double kEpsilon = 1e-5;

void Fire(const std::function<void()>& callback) {
  if (callback) callback();
}

// Nodes keep their address, so a reference is still readable after a kill; the generation tells
// whether it is still the same tween. Take the generation before running a callback, then ask
// here.
bool StillAlive(const Node& node, uint32_t generation) {
  return node.generation == generation && node.IsAlive();
}

// A step's length inside a sequence; endless loops play once there.
double Length(const Node& node) {
  // The max turns an endless -1 into one loop. A delay of 0.5 with 3 loops of 2 s gives 6.5.
  return node.extras->delay + std::max(1, node.extras->loops) * node.extras->duration;
}

// Incremental loops run on from where the last one ended: loop k plays progress k to k + 1.
float LoopOffset(const Node& node, int loop) {
  return node.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
}

// Sends the next step through the slow path (t stays 0, never below the limit).
void ForgetLoop(Node& node) {
  node.quickLimit = -1;
  node.inverseDuration = 0;
  node.loopStart = 0;
  node.progressOffset = 0;
}

// Keeps the pool's slots from ending at generation 0, the generation of an empty handle.
void Retire(Node& node) {
  if (++node.generation == 0) node.generation = 1;
}

// Holds off slot recycling while callbacks may still be running on the stack.
class BusyScope {
 public:
  // A count rather than a flag, because scopes nest: a callback run by Update may call Kill, which
  // opens its own.
  explicit BusyScope(int& busy) : busy(busy) { ++busy; }
  ~BusyScope() { --busy; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  int& busy;
};

}  // namespace

TweenManager::TweenManager(Capacity capacity) {
  // Slots come in whole chunks, so the total is rounded up: the default 500 + 50 needs three
  // chunks of 256, which is 768 slots.
  const size_t total = std::max<size_t>(1, capacity.tweens + capacity.sequences);
  while (chunks.size() * kChunkSize < total) Grow();
  roots.reserve(chunks.size() * kChunkSize);
  freed.reserve(chunks.size() * kChunkSize);
}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Instance() {
  if (installed == nullptr) {
    std::fputs("tween: TweenManager::Instance() needs an installed manager; an engine context installs one\n",
               stderr);
    std::abort();
  }
  return *installed;
}

void TweenManager::SetInstance(TweenManager* manager) {
  installed = manager;
}

void TweenManager::Grow() {
  const uint32_t first = static_cast<uint32_t>(chunks.size() * kChunkSize);
  // Each chunk is its own array, so adding one moves only the pointers to chunks. Node references
  // held by roots and by running code stay valid.
  chunks.push_back(std::make_unique<Node[]>(kChunkSize));
  extrasChunks.push_back(std::make_unique<detail::NodeExtras[]>(kChunkSize));
  freeSlots.reserve(freeSlots.size() + kChunkSize);
  // Lowest index on top, so slots are handed out in order.
  for (uint32_t i = kChunkSize; i-- > 0;) {
    Node& node = At(first + i);
    node.extras = &extrasChunks.back()[i];
    node.extras->index = first + i;
    freeSlots.push_back(first + i);
  }
}

// Resets a free slot for its next use. The curve, callbacks, children and property are not touched
// here, as FlushFreed cleared them; the generation is kept as Retire left it, so handles to the
// former user do not match.
Node& TweenManager::Allocate(NodeKind kind, double duration) {
  if (freeSlots.empty()) Grow();
  const uint32_t index = freeSlots.back();
  freeSlots.pop_back();
  Node& node = At(index);
  node.state = NodeState::Alive;
  node.kind = kind;
  node.loopType = LoopType::Restart;
  node.started = node.completed = node.paused = node.realTime = node.inSequence = false;
  node.hasUpdateCallback = node.hasTarget = false;
  node.easeFunction = FunctionOf(kind == NodeKind::Sequence ? Ease::Linear : Ease::OutQuad);
  node.time = 0;
  ForgetLoop(node);

  detail::NodeExtras& extras = *node.extras;
  extras.parent = kNoParent;
  extras.loopIndex = 0;
  extras.loops = 1;
  extras.delay = 0;
  extras.duration = std::max(0.0, duration);
  extras.target = 0;
  extras.contentPosition = -1;
  extras.lastStart = 0;

  roots.push_back({&node, node.generation});
  ++aliveCount;
  return node;
}

// Turns a slot and generation into a node, or null when the handle is empty, out of range, or
// names a tween that has ended.
Node* TweenManager::Find(uint32_t index, uint32_t generation) const {
  if (generation == 0 || index >= chunks.size() * kChunkSize) return nullptr;
  Node& node = At(index);
  return StillAlive(node, generation) ? &node : nullptr;
}

// Run this only when busy is zero: it destroys the callbacks and children of dead nodes, and one
// of those callbacks or lists may still be in use further up the stack.
void TweenManager::FlushFreed() {
  for (uint32_t index : freed) {
    Node& node = At(index);
    node.ReleaseProperty();
    node.extras->curve = nullptr;
    node.extras->callbacks = {};
    node.extras->children.clear();
    node.state = NodeState::Free;
    freeSlots.push_back(index);
  }
  freed.clear();
}

Tween TweenManager::Interval(double duration) {
  Node& node = Allocate(NodeKind::Tween, duration);
  node.MakeEmptyProperty();
  return MakeTween(node);
}

Sequence TweenManager::CreateSequence() {
  Node& node = Allocate(NodeKind::Sequence, 0);
  return Sequence(this, node.extras->index, node.generation);
}

void TweenManager::SetTargetCheck(std::function<bool(uint64_t)> isAlive) {
  targetCheck = std::move(isAlive);
}

bool TweenManager::TargetAlive(const Node& node) const {
  return !node.hasTarget || !targetCheck || targetCheck(node.extras->target);
}

inline float TweenManager::Progress(const Node& node, double t) const {
  const float linear = static_cast<float>(t);
  // Most tweens keep the default ease: work it out in place rather than through a call.
  constexpr EaseFunction kDefault = &detail::EvaluateAs<Ease::OutQuad>;
  if (node.easeFunction == kDefault) return detail::EvaluateAs<Ease::OutQuad>(linear);
  // The curve is reached only when easeFunction is null, which SetEase allows only with a curve
  // that is set.
  return node.easeFunction ? node.easeFunction(linear) : node.extras->curve(linear);
}

// Most frames move a tween on inside its current loop: no start, loop end or completion.
// Only for a time at or after the tween's own (a quick limit is only ever set on a tween,
// and every tween holds a property).
inline bool TweenManager::QuickStep(Node& node, double time) {
  // After ForgetLoop, t is 0 and the limit -1, so the test fails and the caller takes the slow
  // path.
  const double t = (time - node.loopStart) * node.inverseDuration;
  if (!(t < node.quickLimit)) return false;
  node.time = time;
  node.property.Get().Apply(Progress(node, node.reversedLoop ? 1.0 - t : t) + node.progressOffset);
  if (node.hasUpdateCallback) node.extras->callbacks.onUpdate();
  return true;
}

void TweenManager::Update(double deltaTime, double unscaledDeltaTime) {
  // Negative frame times count as zero, so a free-running tween does not move backwards here.
  deltaTime = std::max(0.0, deltaTime);
  unscaledDeltaTime = std::max(0.0, unscaledDeltaTime);
  {
    BusyScope scope(busy);
    // Tweens created by callbacks during this update wait for the next one.
    const size_t count = roots.size();
    for (size_t i = 0; i < count; ++i) {
      // Copied, not referenced: a callback may create a tween, and the push can move the roots
      // array.
      const Root root = roots[i];
      Node& node = *root.node;
      // Ended nodes and those that joined a sequence are only marked here. They are erased after
      // the loop, so the indexes stay put while it runs.
      if (node.generation != root.generation || node.inSequence) {
        rootsDirty = true;
        continue;
      }
      if (!TargetAlive(node)) {
        Kill(node, true);
        continue;
      }
      if (node.paused) continue;
      const double time = node.time + (node.realTime ? unscaledDeltaTime : deltaTime);
      if (!QuickStep(node, time)) Goto(node, time);
    }
  }
  if (rootsDirty) {
    std::erase_if(
        roots, [](Root root) { return root.node->generation != root.generation || root.node->inSequence; });
    rootsDirty = false;
  }
  if (busy == 0) FlushFreed();
}

// Moves a node to an absolute time, its delay included. Once started, it plays out each loop
// passed on the way, then renders the loop it lands in, then completes if the end was reached. The
// node may be dead on return, so callers that go on using it must check.
void TweenManager::Goto(Node& node, double time) {
  if (time >= node.time && QuickStep(node, time)) return;
  const uint32_t generation = node.generation;
  const bool backward = time < node.time;
  node.time = time;
  if (!node.started) {
    if (time + kEpsilon < node.extras->delay) return;
    node.started = true;
    // Capture comes before onStart, so the start value is what the getter reads before that
    // callback can change it.
    if (Property* property = node.GetProperty()) property->Capture();
    Fire(node.extras->callbacks.onStart);
    if (!StillAlive(node, generation)) return;
  }

  const double local = std::max(0.0, time - node.extras->delay);
  int loopsDone = 0;
  double position = node.extras->duration;
  bool finished = false;
  if (node.extras->duration <= 0.0) {
    loopsDone = std::max(1, node.extras->loops);
    finished = true;
  } else {
    // With a duration of 0.5 and 3 loops, local 1.2 gives whole 2 and position 0.2. Local 1.5
    // gives whole 3, which finishes at the full duration of the last loop.
    const double whole = std::floor((local + kEpsilon) / node.extras->duration);
    if (node.extras->loops >= 0 && whole >= node.extras->loops) {
      loopsDone = node.extras->loops;
      finished = true;
    } else {
      loopsDone = static_cast<int>(std::min<double>(whole, std::numeric_limits<int>::max() - 1));
      position = std::clamp(local - whole * node.extras->duration, 0.0, node.extras->duration);
    }
  }

  // When finished, loopsDone counts one past the last loop played, so 3 loops end by rendering
  // loop index 2.
  const int lastLoop = finished ? loopsDone - 1 : loopsDone;
  // A step that has completed stays in its sequence; this keeps it from completing twice.
  if (node.completed && finished) return;
  if (backward) {
    // Only a sequence plays its steps backwards: no loop or complete callbacks on the way back.
    node.extras->loopIndex = std::min(node.extras->loopIndex, lastLoop);
    node.completed = false;
  }
  // A long frame may cross several loop ends. Each is rendered at its full duration first, so step
  // callbacks see the end value and nested steps get to finish.
  while (node.extras->loopIndex < lastLoop) {
    Render(node, node.extras->loopIndex, node.extras->duration);
    ++node.extras->loopIndex;
    Fire(node.extras->callbacks.onStepComplete);
    if (!StillAlive(node, generation)) return;
    StartNextLoop(node);
    if (!StillAlive(node, generation)) return;
  }

  Render(node, node.extras->loopIndex, position);
  if (!StillAlive(node, generation)) return;
  if (!finished && node.hasProperty) PrepareQuickStep(node);
  Fire(node.extras->callbacks.onUpdate);
  if (!finished || !StillAlive(node, generation)) return;

  node.extras->loopIndex = loopsDone;
  node.completed = true;
  Fire(node.extras->callbacks.onStepComplete);
  if (!StillAlive(node, generation)) return;
  Fire(node.extras->callbacks.onComplete);
  // A completed step stays alive, since its sequence may still rewind it or play it backwards. It
  // goes when the sequence does.
  if (StillAlive(node, generation) && !node.inSequence) Kill(node, false);
}

// Stores what QuickStep needs for the current loop. Delay and loop type are locked once started,
// so the values hold until loopIndex changes. With delay 0.5, duration 2 and loopIndex 1,
// loopStart is 2.5 and time 3 gives t = 0.25.
void TweenManager::PrepareQuickStep(Node& node) {
  const detail::NodeExtras& extras = *node.extras;
  node.loopStart = extras.delay + extras.loopIndex * extras.duration;
  node.inverseDuration = 1.0 / extras.duration;
  // Strictly below the slow path's end test, so the quick path never plays over a loop end.
  node.quickLimit = std::nextafter(static_cast<float>(1.0 - kEpsilon * node.inverseDuration), 0.0f);
  node.reversedLoop = node.loopType == LoopType::Yoyo && (extras.loopIndex % 2) == 1;
  node.progressOffset = LoopOffset(node, extras.loopIndex);
}

// Shows one loop at a position within it. An odd yoyo loop runs mirrored: with duration 2,
// position 0.5 shows what 1.5 shows going forward. A tween eases its progress, while a sequence
// eases the position its steps are sent to.
void TweenManager::Render(Node& node, int loop, double position) {
  const bool reversed = node.loopType == LoopType::Yoyo && (loop % 2) == 1;
  if (node.kind == NodeKind::Tween) {
    Property* property = node.GetProperty();
    if (!property) return;
    double t = node.extras->duration > 0.0 ? position / node.extras->duration : 1.0;
    // The loop offset is added after easing: with linear ease, incremental loop 2 at t = 0.5
    // applies 2.5.
    property->Apply(Progress(node, reversed ? 1.0 - t : t) + LoopOffset(node, loop));
    return;
  }
  double content = reversed ? node.extras->duration - position : position;
  if (node.easeFunction != FunctionOf(Ease::Linear)) {
    content = node.extras->duration > 0.0
                  ? Progress(node, content / node.extras->duration) * node.extras->duration
                  : 0.0;
  }
  GotoSteps(node, content);
}

void TweenManager::StartNextLoop(Node& node) {
  // A yoyo sequence is not rewound, because its next loop starts from where this one stopped and
  // plays the steps the other way.
  if (node.kind == NodeKind::Sequence && node.loopType != LoopType::Yoyo) Rewind(node);
}

// Puts a sequence's steps back to their start without running their callbacks. The started flag
// stays set, so captured start values are kept and onStart does not fire again on the next loop.
void TweenManager::Rewind(Node& node) {
  if (node.kind == NodeKind::Sequence) {
    // Last step first, so when several steps drive the same value, the earliest one writes last
    // and its start value stands.
    for (size_t i = node.extras->children.size(); i-- > 0;) {
      detail::SequenceChild& step = node.extras->children[i];
      step.fired = false;
      if (Node* child = Find(step.node.index, step.node.generation)) {
        Rewind(*child);
        child->time = 0;
        child->extras->loopIndex = 0;
        ForgetLoop(*child);
        child->completed = false;
      }
    }
    // Below zero, so that a step starting at 0 counts as a boundary still ahead.
    node.extras->contentPosition = -1;
    return;
  }
  Property* property = node.GetProperty();
  if (node.started && property) property->Apply(Progress(node, 0.0));
}

// Brings every step that has begun by this position up to date, in start order. Callback steps
// fire once, and steps that have ended or completed are passed over.
void TweenManager::PlayStepsForward(Node& sequence, double position) {
  const uint32_t generation = sequence.generation;
  std::vector<detail::SequenceChild>& steps = sequence.extras->children;
  // Steps are sorted by start, and none are added once the sequence runs.
  for (size_t i = 0; i < steps.size() && steps[i].start <= position + kEpsilon; ++i) {
    detail::SequenceChild& step = steps[i];
    if (step.callback) {
      if (!step.fired) {
        // Marked before the call, so the callback does not run again if it leads back into this
        // sequence.
        step.fired = true;
        step.callback();
        if (!StillAlive(sequence, generation)) return;
      }
      continue;
    }
    Node* child = Find(step.node.index, step.node.generation);
    if (!child || child->completed) continue;
    if (!TargetAlive(*child)) {
      Kill(*child, true);
      continue;
    }
    Goto(*child, position - step.start);
    if (!StillAlive(sequence, generation)) return;
  }
}

// Finds the nearest moment after from at which a step begins, finishes its delay or ends, or gives
// back to when none lies between. With steps at 0 to 1 and 1 to 2, a frame from 0.9 to 1.5 stops
// at 1, then at 1.5.
double TweenManager::NextBoundary(const Node& sequence, double from, double to) const {
  double next = to;
  auto consider = [&](double boundary) {
    if (boundary > from + kEpsilon && boundary < next - kEpsilon) next = boundary;
  };
  for (const detail::SequenceChild& step : sequence.extras->children) {
    consider(step.start);
    if (const Node* child = Find(step.node.index, step.node.generation)) {
      consider(step.start + child->extras->delay);
      consider(step.start + Length(*child));
    }
  }
  return next;
}

void TweenManager::GotoSteps(Node& sequence, double position) {
  const uint32_t generation = sequence.generation;
  if (position >= sequence.extras->contentPosition) {
    // A long frame is played boundary by boundary, so steps start and end in time order.
    double reached = sequence.extras->contentPosition;
    // Runs at least once, so a call with an unchanged position still updates the steps.
    do {
      reached = NextBoundary(sequence, reached, position);
      sequence.extras->contentPosition = reached;
      PlayStepsForward(sequence, reached);
      if (!StillAlive(sequence, generation)) return;
    } while (reached < position);
    return;
  }
  sequence.extras->contentPosition = position;
  std::vector<detail::SequenceChild>& steps = sequence.extras->children;
  // Going back, later steps are undone first, leaving the value to the earliest step that wrote
  // it.
  for (size_t i = steps.size(); i-- > 0;) {
    detail::SequenceChild& step = steps[i];
    if (step.callback) {
      // A callback at or after the new position is armed again and will fire when play next passes
      // it forwards.
      if (position < step.start + kEpsilon) step.fired = false;
      continue;
    }
    Node* child = Find(step.node.index, step.node.generation);
    // A step that starts after the position is taken to its own time 0, which shows its start
    // value. Steps that have not started, or are not ahead of this time, need no undoing.
    const double local = std::max(0.0, position - step.start);
    if (!child || !child->started || local >= child->time) continue;
    if (!TargetAlive(*child)) {
      Kill(*child, true);
      continue;
    }
    Goto(*child, local);
    if (!StillAlive(sequence, generation)) return;
  }
}

// Climbs from a sequence to its outermost parent. Place refuses any step this finds, so no
// sequence can contain itself and the climb ends.
bool TweenManager::IsAncestor(const Node& node, const Node& of) const {
  for (uint32_t parent = of.extras->parent; parent != kNoParent; parent = At(parent).extras->parent) {
    if (parent == node.extras->index) return true;
  }
  return false;
}

// Moves a free-running node into a sequence that has not started. A step that is dead, started,
// already placed or owned by another manager is ignored, and the sequence is left as it was.
void TweenManager::Place(Node& sequence, double start, Tween step) {
  Node* child = step.manager == this ? Find(step.index, step.generation) : nullptr;
  if (!child || child == &sequence || sequence.started || child->started || child->inSequence ||
      IsAncestor(*child, sequence)) {
    return;
  }
  child->extras->parent = sequence.extras->index;
  child->inSequence = true;
  if (child->extras->loops < 0) child->extras->loops = 1;
  // The step still has an entry in roots, which Update drops so that only the sequence drives it
  // from now on.
  rootsDirty = true;
  start = std::max(0.0, start);
  sequence.extras->lastStart = start;
  // The sequence grows only if the step ends later: at length 2, a step of 1 s placed at 1.5 makes
  // it 2.5.
  sequence.extras->duration = std::max(sequence.extras->duration, start + Length(*child));
  // upper_bound lands after steps with an equal start, so steps placed at the same time run in the
  // order they were added.
  auto at = std::upper_bound(sequence.extras->children.begin(), sequence.extras->children.end(), start,
                             [](double s, const detail::SequenceChild& c) { return s < c.start; });
  sequence.extras->children.insert(
      at, detail::SequenceChild{start, {child->extras->index, child->generation}, {}, false});
}

// A callback takes no time, so it lengthens the sequence at most to its own start.
void TweenManager::PlaceCallback(Node& sequence, double start, std::function<void()> callback) {
  if (sequence.started || !callback) return;
  start = std::max(0.0, start);
  sequence.extras->duration = std::max(sequence.extras->duration, start);
  auto at = std::upper_bound(sequence.extras->children.begin(), sequence.extras->children.end(), start,
                             [](double s, const detail::SequenceChild& c) { return s < c.start; });
  sequence.extras->children.insert(at, detail::SequenceChild{start, {}, std::move(callback), false});
}

void TweenManager::Kill(Node& node, bool quiet) {
  if (!node.IsAlive()) return;
  {
    BusyScope scope(busy);
    // The node is marked dead and given a new generation before any callback runs, so handles
    // already read inactive in onKill and a second Kill returns at once.
    node.state = NodeState::Dead;
    Retire(node);
    rootsDirty = true;
    --aliveCount;
    freed.push_back(node.extras->index);
    // Steps end before their sequence's own onKill fires. The list is left in place until the slot
    // is flushed, because loops up the stack may still be walking it.
    for (const detail::SequenceChild& step : node.extras->children) {
      if (Node* child = Find(step.node.index, step.node.generation)) Kill(*child, quiet);
    }
    if (!quiet) Fire(node.extras->callbacks.onKill);
  }
  if (busy == 0) FlushFreed();
}

void TweenManager::Complete(Node& node) {
  if (node.inSequence) return;
  {
    BusyScope scope(busy);
    const uint32_t generation = node.generation;
    // An endless node is cut off after its current loop, which gives it an end to jump to.
    if (node.extras->loops < 0) node.extras->loops = node.extras->loopIndex + 1;
    // For delay 0.5 and 3 loops of 2 s this is just past 6.5. Loops not yet played are run through
    // on the way, with their step callbacks.
    Goto(node, node.extras->delay + node.extras->loops * node.extras->duration + kEpsilon);
    if (StillAlive(node, generation)) Kill(node, false);
  }
  if (busy == 0) FlushFreed();
}

int TweenManager::KillAll(bool complete) {
  int count = 0;
  {
    // Held across the whole scan, so slots killed in it are not handed out again while the scan is
    // running.
    BusyScope scope(busy);
    const uint32_t slots = static_cast<uint32_t>(chunks.size() * kChunkSize);
    for (uint32_t i = 0; i < slots; ++i) {
      Node& node = At(i);
      // Steps are skipped because killing or completing their sequence ends them too.
      if (!node.IsAlive() || node.inSequence) continue;
      ++count;
      if (complete) {
        Complete(node);
      } else {
        Kill(node, false);
      }
    }
  }
  if (busy == 0) FlushFreed();
  return count;
}

int TweenManager::KillAll(uint64_t targetId, bool complete) {
  int count = 0;
  {
    BusyScope scope(busy);
    const uint32_t slots = static_cast<uint32_t>(chunks.size() * kChunkSize);
    for (uint32_t i = 0; i < slots; ++i) {
      Node& node = At(i);
      if (!node.IsAlive() || node.extras->target != targetId) continue;
      ++count;
      // Complete does nothing for a step of a sequence, so a matching step is killed instead.
      if (complete && !node.inSequence) {
        Complete(node);
      } else {
        Kill(node, false);
      }
    }
  }
  if (busy == 0) FlushFreed();
  return count;
}

}  // namespace tween
