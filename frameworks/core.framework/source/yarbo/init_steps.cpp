// The binary's initialization steps, in order of registration; constant-initialised, so that
// any source file's static initialiser may register one.
#include <cstdlib>

#include "yarbo/binary_glue.h"
#include "yarbo/diagnostics.h"

namespace yarbo {
namespace {

constinit InitStepRecord* g_first = nullptr;
constinit InitStepRecord* g_last = nullptr;

} // namespace

void RegisterInitStep(InitStepRecord& step)
{
  if (step._next != nullptr || g_last == &step)
  {
    DiagnosticOutput(OUTPUT_CRITICAL, "Initialization step registered twice", 0, nullptr);
    YARBO_STOP();
    std::abort();
  }
  if (g_last)
    g_last->_next = &step;
  else
    g_first = &step;
  g_last = &step;
}

const InitStepRecord* GetInitSteps()
{
  return g_first;
}

} // namespace yarbo
