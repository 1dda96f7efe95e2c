#include "features/todos/application/todos_logging.h"

Q_LOGGING_CATEGORY(lcTodos, "tandrel.todos")
