#pragma once
// The ownership tree of the forms layer: an owner destroys what it owns, last created first.

#include <cstdint>
#include <vector>

#include "forms/Types.h"

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  // Runs while the whole object (derived parts included) still exists; forms fire OnDestroy
  // here. Free() calls it before deleting.
  virtual void BeforeDestruction() {}
  // Runs once the whole object is built; forms fire OnCreate here. Whoever creates a form
  // calls it (TApplication::CreateForm and NewForm do).
  virtual void AfterConstruction() {}
  static void Free(TObject* object);
};

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(static_cast<std::size_t>(index)); }

  UnicodeString Name;
  std::intptr_t Tag = 0;

 protected:
  // Frees every owned component, newest first. Controls call it before they destroy their
  // own window so that child windows go with their owners, not under them.
  void DestroyComponents();

 private:
  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
};
