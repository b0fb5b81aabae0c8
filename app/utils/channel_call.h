// One method call on a channel of the process's registry (platform/method_channel.h), for the
// service clients whose channel and method names are constants of platform/channel_names.h.
// UI thread only; the channel's errors reach the caller.
#pragma once

#include <qcoro/qcorotask.h>
#include <QVariant>

namespace tovrin::app {

QCoro::Task<QVariant> callChannel(const char* channel, const char* method, QVariant arguments = {});

}  // namespace tovrin::app
