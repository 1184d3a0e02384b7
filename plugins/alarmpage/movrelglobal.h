#pragma once
// libMovrel, the monitor client's alarm page (a plug-in). It exports the page (Movrel), the
// process-wide alarm store (AlarmDataManager) into which the monitor logic pushes the alarms it
// receives, and the table model over the store (AlarmModel). Nothing in the suite's own programs
// creates the page or feeds the store: the monitor's main frame does both. Every class belongs to
// the GUI thread.
//
// The arrow images of the processing panel (":/Resources/up-arrow.png" and its kin) come from
// libQuellon, which libMovrel keeps loaded; the legend's ":/Resources/Unsettled.png" and
// ":/Resources/Settled.png" come from the monitor logic's library, which libMovrel does not link:
// without it the two legend icons stay empty.

#include <QtGlobal>

#if defined(MOVREL_BUILD)
#define MOVREL_EXPORT Q_DECL_EXPORT
#else
#define MOVREL_EXPORT Q_DECL_IMPORT
#endif
