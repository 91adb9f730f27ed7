#pragma once

#include "platform/os/os_services.h"

namespace korvane::os {

// Blocking GET of request.target from request.host:request.port, bounded by the request's
// connect and read timeouts (see HttpRequest and HttpResult for the outcomes).
HttpResult httpGet(const HttpRequest& request);

}  // namespace korvane::os
