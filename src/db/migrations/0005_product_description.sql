-- The product list counts and pages the live products whose description starts with the typed
-- text. With the deleted flag beside the description in one index the count reads the index
-- alone instead of every product row; the index still serves every other description lookup.
-- Two statements: within one, IF NOT EXISTS would see the index the same statement drops.
ALTER TABLE `cadprod` DROP INDEX IF EXISTS `ix_cadprod_descricao`;
ALTER TABLE `cadprod` ADD INDEX IF NOT EXISTS `ix_cadprod_descricao` (`descricao`, `Excluido`);
