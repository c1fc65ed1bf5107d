// A source that reaches another layer by a relative path; the check must refuse it.
#include "../analytics/analytics_mgr.h"
