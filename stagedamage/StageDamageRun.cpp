/*
 * Passes the calls of the public run object on to the one engine it owns, which keeps the engine's
 * large header away from callers.
 */
#include "StageDamageEngine.h"

#include "StageDamageEngineInternal.h"

StageDamageRun::StageDamageRun() : m_engine(std::make_unique<StageDamageEngine>()) {}

// Must stay in this file: the public header only declares StageDamageEngine, and unique_ptr needs
// the complete type to delete it.
StageDamageRun::~StageDamageRun() = default;

int StageDamageRun::run(std::string_view planName, std::string_view yearName)
{
    return m_engine->run(planName, yearName);
}

bool StageDamageRun::cancelled() const { return m_engine->getCancelFlag() != 0; }

std::string StageDamageRun::resultText() const { return m_engine->resultText(); }

// The engine raises a count below 1 to 1.
void StageDamageRun::setWorkerCount(int workers) { m_engine->setWorkerCount(workers); }

const std::optional<OutOfDateBuiltFunction>& StageDamageRun::outOfDateBuiltFunction() const
{
    return m_engine->outOfDateBuiltFunction();
}

std::vector<std::string> StageDamageRun::replacedFunctionLines(StepAudience audience, std::string_view study) const
{
    return m_engine->replacedFunctionLines(audience, study);
}

const std::optional<StageDamageReach>& StageDamageRun::reachWithoutStageRange() const
{
    return m_engine->reachWithoutStageRange();
}

// False whenever the result code is 0, even if no structure was reached.
bool StageDamageRun::stoppedBeforeComputing() const { return m_engine->stoppedBeforeComputing(); }
