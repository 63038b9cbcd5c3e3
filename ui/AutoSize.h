// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Labels of the layouts grow with their text, like labels that size
// themselves: the installed fonts are wider than the ones the layouts were
// drawn with, and a fixed label width would clip the text.
class QWidget;

void FitLabelsToText(QWidget* window);
