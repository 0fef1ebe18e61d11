#pragma once

#include <QLabel>

#include "records/save_lock.h"

namespace kov {

// The small window that says why the game stands still while another copy
// keeps the records' lock: at start, before the main window can come, and
// during a store. It asks nothing, so it may show while the lock is waited
// for; it goes as soon as the wait is over.
class LockWaitWindow : public QLabel, public LockWaitNotice {
    Q_OBJECT

public:
    LockWaitWindow();

    void WaitBegins() override;
    void StillWaiting() override;
    void WaitEnds() override;
};

} // namespace kov
