#pragma once

#include "MpvController.h"

// mpv's options for https addresses. mpv does not verify certificates unless
// told to; the player checks them against the system CAs and those of the
// setting "server/ca_certificates", like every other connection of the client.
MpvController::OptionList MediaTlsOptions();
