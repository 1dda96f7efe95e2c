#pragma once

#include "domain/errors.h"
#include "store/store.h"

#include <optional>
#include <utility>

namespace tandrel::domain {

// Runs `work` (Transaction& -> Outcome<T>) in one transaction: committed when it gives a value, rolled back
// when it gives an error, so a refusal never leaves half a change behind.
template <class T, class Work>
Outcome<T> transact(store::Store& store, store::Access access, Work&& work) {
  std::optional<Outcome<T>> outcome;
  store.run(access, [&](store::Transaction& transaction) {
    outcome.emplace(work(transaction));
    return outcome->ok();
  });
  return std::move(*outcome);
}

}  // namespace tandrel::domain
