/*
 * Holds one shared object, created on the first call to instance().
 */
#include "FfmpegAccessHelper.h"

FfmpegAccessHelper* FfmpegAccessHelper::instance()
{
    static FfmpegAccessHelper helper;
    return &helper;
}
