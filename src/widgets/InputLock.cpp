/*
 * Switches all added containers together, skipping those already destroyed.
 */
#include "widgets/InputLock.h"

void InputLock::SetLocked(bool locked)
{
    locked_ = locked;
    for (const QPointer<QWidget>& container : qAsConst(containers_)) {
        if (container)
            container->setEnabled(!locked);
    }
}
