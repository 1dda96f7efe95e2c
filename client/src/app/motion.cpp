/*
 * Tells whether animations should be off: TANDREL_REDUCE_MOTION=1 forces yes, then on Windows the
 * system's client-area animation setting decides.
 */
#include "app/motion.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tandrel {

bool systemDisablesAnimations()
{
    if (qEnvironmentVariableIntValue("TANDREL_REDUCE_MOTION") == 1)
        return true;
#ifdef Q_OS_WIN
    BOOL animations = TRUE;
    // A failed query falls through to false.
    if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0))
        return animations == FALSE;
#endif
    return false;
}

} // namespace tandrel
