#pragma once
// The question asked before devices are added when they would take the channels past the limit:
// "Add" (the default) goes on, "Cancel" (or Escape) lets the user change the selection.

class QWidget;

// The most channels one server holds.
constexpr int kMaxChannels = 256;

// True unless the user pressed "Cancel" (or Escape).
bool confirmChannelLimitExceeded(QWidget *parent);
