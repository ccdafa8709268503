#pragma once

#include "model/VLReport.h"
#include "model/VLUserInfo.h"

#include "edu_common.pb.h"

// The classroom context of a running report, sent with every classroom
// message of it: the circle, the report, the presenter as its author and
// the report's document. The document's address is its storage domain, "/"
// and key ("/" alone for a document without a ticket).
eduproto::CONTEXT BuildReportContext(const VLReport& report, const VLUserInfo& presenter);
