// The Qt side of the status bar (statusbar.h), for the frame that holds it.
#pragma once

class QMainWindow;

// Gives the frame its status bar; called once on the GUI thread as the frame
// is built.
void attach_status_bar(QMainWindow* frame);
