/*
 * Fires a data module's creation and destruction events, with a flag that keeps OnDestroy from
 * firing again when a destructor has already called DoDestroy.
 */
#include "framework/DataModule.h"

#include "framework/Application.h"

TDataModule::TDataModule(TComponent* AOwner) : TComponent(AOwner) {}

TDataModule::~TDataModule() { DoDestroy(); }

void TDataModule::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TDataModule::DoDestroy() {
  if (FDestroyFired) return;
  FDestroyFired = true;
  if (OnDestroy) OnDestroy(this);
}

void TApplication::FormCreated(TDataModule* Module) { Module->DoCreate(); }
