// New bearings: a bearing turned into a pair of lines on the plot.
#pragma once

// Appends a bearing-line entry for BEAR (relative to HEADING) and redraws.
void PLOT_NEW_BEARING();
