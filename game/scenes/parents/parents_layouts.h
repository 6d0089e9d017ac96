#pragma once

#include <string>

namespace engine {
class SceneObject;
}

// Builders for the parents' area, in canvas units (1080 high, at least 1440 wide at 4:3;
// the cards shrink to fit a narrower window).

/// The parents' area "ParentsAreaCanvas", drawn over every other canvas (the ads' screens
/// included) and kept for the run: the parents' screen "parentsPanel" and the parental gate
/// "parentalGate", both hidden. Built once, by whichever scene starts the run.
void BuildParentsArea();
/// The held gear that opens the parents' area, named `name`, in the top-right corner of `parent`.
void BuildParentsGear(engine::SceneObject* parent, const std::string& name);
