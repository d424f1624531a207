// The skin component's default class map: which painter kind serves the
// controls of libraries the form skinning does not know by class.
#pragma once

class TStrings;

// Appends the default lines ("ClassName=kind") in their fixed order.
void AddDefaultSkin3rd(TStrings* lines);
