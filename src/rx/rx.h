#pragma once

// The whole reactive library in one include.
#include "rx/cancellable.h"
#include "rx/combine_latest.h"
#include "rx/completion.h"
#include "rx/current_value_subject.h"
#include "rx/deferred.h"
#include "rx/empty.h"
#include "rx/fail.h"
#include "rx/future.h"
#include "rx/just.h"
#include "rx/observable_object.h"
#include "rx/passthrough_subject.h"
#include "rx/published.h"
#include "rx/publisher.h"
#include "rx/scheduler.h"
#include "rx/store_property.h"
