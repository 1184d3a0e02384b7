/*
 * Asks in a message box whether to go on adding devices past the channel limit and returns the
 * answer; nothing is counted here, so the caller decides when to ask.
 */
#include "channellimitquestion.h"

#include "core/cmessagebox.h"

#include <QCoreApplication>

bool confirmChannelLimitExceeded(QWidget *parent)
{
    CMessageBox::Options options;
    options.accept = QCoreApplication::translate("ChannelLimitQuestion", "Add");
    options.reject = QCoreApplication::translate("ChannelLimitQuestion", "Cancel");
    return CMessageBox::information(parent,
        QCoreApplication::translate("ChannelLimitQuestion",
            "Has exceeded the maximum number of channels, more than after the devices and "
            "channels will not be added, click Cancel to reselect the device to be added."),
        options);
}
