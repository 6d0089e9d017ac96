#pragma once

#include <string>

namespace engine {
class SceneObject;
}

// Builders for the parents' area, in canvas units. The cards lay themselves out for the window
// (the parents' screen in two columns, two narrower ones or one; the gate's keys five or three
// to a row) and keep their buttons' size; only a window smaller than 800 x 600 shrinks them.

/// The parents' area "ParentsAreaCanvas", drawn over every other canvas (the ads' screens
/// included) and kept for the run: the parents' screen "parentsPanel" and the parental gate
/// "parentalGate", both hidden. Built once, by whichever scene starts the run.
void BuildParentsArea();
/// The held gear that opens the parents' area, named `name`, in the top-right corner of `parent`.
void BuildParentsGear(engine::SceneObject* parent, const std::string& name);
