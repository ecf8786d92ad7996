#pragma once

class QWidget;

// Lets a window built on fixed places be enlarged or maximised, with one control (a list) taking
// the room it gains. At the size it was built for, everything stays where it was put. Beyond it,
// each control keeps its place relative to the growing one, as a reader expects:
// - across: what spans the growing control grows with it (a picture stays centred instead); what
//   starts at its left edge or before and ends in its left third stays; what ends at its right
//   edge or beyond and starts in its right third moves with that edge; a control wider than half
//   the growing one across its middle grows too, and what stands beside it in its row keeps to
//   its side, as a value right after its caption stays with it; the rest keeps to the middle, so
//   rows of fields and a field with its button stay together;
// - down: what spans it grows with it, what lies below moves down, the rest stays.
// `window` may also be a panel that a window's layout stretches over the whole window. Call it once
// it holds all its controls; it may then not be made smaller than it is now.
void growWithWindow(QWidget* window, QWidget* growing);
