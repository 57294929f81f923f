/*
 * Joins a run-time error's fixed message with its cause in brackets, if there is one, naming the
 * cause's path only when it differs from `subject`.
 */
#include "driver/helpers/error_text.h"

#include "console/files/host_errors.h"

std::string FailureMessage(const RunTimeError& error, std::string_view subject) {
  std::string message = ErrorMessage(error.number);
  const ErrorCause cause = CauseOfError(error);
  if (cause.words.empty()) return message;
  message += " (";
  if (!cause.path.empty() && cause.path != subject) message.append(cause.path).append(": ");
  return message.append(cause.words).append(")");
}
