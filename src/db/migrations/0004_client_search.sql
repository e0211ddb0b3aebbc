-- Indexes for the client listing: the state registration search (the other searched columns
-- are indexed since 0001), and the name search within one city.
CREATE INDEX IF NOT EXISTS `ix_cadcliente_ie` ON `cadcliente` (`ie`);
CREATE INDEX IF NOT EXISTS `ix_cadcliente_cidade_cliente` ON `cadcliente` (`cidade`, `cliente`);
