-- Indexes for the product list's prefix searches on the columns 0001 left unindexed
-- (description, manufacturer code, bar code and reference already have theirs).
CREATE INDEX IF NOT EXISTS `ix_cadprod_aplicacao` ON `cadprod` (`aplicacao`);
CREATE INDEX IF NOT EXISTS `ix_cadprod_vqchassi` ON `cadprod` (`VQchassi`);
CREATE INDEX IF NOT EXISTS `ix_cadprod_vqxcor` ON `cadprod` (`VQxCor`);
