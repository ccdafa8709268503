/*
 * Gives start-up a registration step whose body is empty, so calling it changes nothing.
 */
#include "MetaTypes.h"

void RegisterMetaTypes()
{
}
