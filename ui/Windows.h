// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The four windows of the run, created once in a fixed order: Form1 (its
// create handler runs inside), then Form2, Form_About and Form4, hidden.
// After all exist the curve rebuild runs once, so the curve chart already
// shows the curve the first time it is opened.
void CreateWindows();

// Destroys the four windows, the last created first.
void DestroyWindows();
